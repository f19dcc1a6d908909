@ Second, from an included file.
@p	x := 1;
