{2:}a((b)){:2}{4:}d)e f g h'a@b','It''s','a@b','abc'xyz adb 1@2{:4}
