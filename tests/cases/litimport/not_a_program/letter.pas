Dear reader,
this is not Pascal.
