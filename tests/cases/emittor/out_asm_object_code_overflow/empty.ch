no changes here
