no changes
