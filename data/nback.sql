-- Large pages: every statement opens the file afresh with an empty page cache, so reads cost
-- per page; whole-table sums and counts read 16 times fewer pages than with 4 KiB ones.
PRAGMA page_size = 65536;

-- Play records: one row per finished game. pday is the play day as yyyyMMdd, ptime the
-- seconds played, ok_per the hit rate in percent with at most one decimal.
CREATE TABLE score (
    pday INTEGER,
    fc INTEGER,
    mode INTEGER,
    n INTEGER,
    speed INTEGER,
    ptime INTEGER,
    new INTEGER,
    quiz_num_all INTEGER,
    ok_cnt INTEGER,
    ok_per REAL,
    num_ok INTEGER,
    num INTEGER,
    sound_ok INTEGER,
    sound INTEGER,
    posi_ok INTEGER,
    posi INTEGER,
    combo INTEGER
);

-- Play time of a day or a day range (today's total, the play-time chart).
CREATE INDEX score_day ON score (pday, ptime);
-- Best and average result per day for one game setting (the progress chart).
CREATE INDEX score_setting_day ON score (mode, n, speed, quiz_num_all, pday, ok_per, ok_cnt);
-- The top ten of one game setting by hit rate, hits or combo (the ranking screen). Ordered by
-- the ranked column, so the ranking stops after the tenth row and its ties instead of sorting
-- every play of that setting. "new" stays out of every index: clearing it rewrites it in all rows after each
-- game, and an index holding it would have to be rebuilt with it.
CREATE INDEX score_rank_ok_per ON score (mode, n, speed, quiz_num_all, ok_per, pday);
CREATE INDEX score_rank_ok_cnt ON score (mode, n, speed, quiz_num_all, ok_cnt, pday);
CREATE INDEX score_rank_combo ON score (mode, n, speed, quiz_num_all, combo, pday);
