{1:}alpha:=beta;alpha:=beta;alpha:=beta;alpha:=beta;alpha:=beta;
alpha:=beta;alpha:=beta;alpha:=beta;alpha:=beta;alpha:=beta;alpha:=beta;
alpha:=beta;alpha:=beta;alpha:=beta;{:1}
