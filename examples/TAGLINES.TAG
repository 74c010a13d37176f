; Wrenfold taglines: a small collection to start with.
; One tagline a line. Lines beginning with a semicolon are comments.
[COMMENT]--- Computers ---
My other computer is a pocket calculator with ambitions.
Backups are for people who enjoy sleeping at night.
I would fix the bug, but it has tenure.
There are two kinds of disks: those that crashed and those that will.
It compiled on the first try. I am now deeply suspicious.
[COMMENT]--- Mail ---
Reply in haste, apologise at leisure.
This message was written with a keyboard and a small amount of patience.
Quoting the whole message saves time for absolutely nobody.
Taglines: the small print of the offline world.
[COMMENT]--- Longer ones ---
A tagline should be short.<>This one forgot.
The first half of a good tagline
[MERGE]and the second half, which arrived by a later post.
[ALTLIST]MORE.TAG
