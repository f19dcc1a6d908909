{1:}writeln('é');caf{prix en €}a:='é'{:1}
