{1:}writeln('caf  '#233,256);{:1}
