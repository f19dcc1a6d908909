{1:}inline(
{!Error: Unknown Instruction}$90 );{:1}
