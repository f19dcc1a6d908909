{1:}
a xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx)zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz w){:1}
