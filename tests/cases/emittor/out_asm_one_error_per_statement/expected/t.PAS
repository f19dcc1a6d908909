{1:}inline(
{!Error: Unknown Instruction}$90/{!Error: Register name used as label}$90 
);{:1}
