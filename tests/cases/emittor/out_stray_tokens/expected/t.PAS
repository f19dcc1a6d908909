{1:}a;b;c d;x;inline(
$90/$90 );{:1}
