{1:}inline(
$B8/$01/$00/	{MOV AX,1}
$40 	{INC AX}
);{:1}
