{1:}writeln('é');caf{€}a:='é'{:1}
