PRAGMA page_size = 32768;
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
-- the ranked column and covering the other columns read, so the ranking stops after the tenth
-- row instead of sorting every play of that setting.
CREATE INDEX score_rank_ok_per ON score (mode, n, speed, quiz_num_all, ok_per, new, pday);
CREATE INDEX score_rank_ok_cnt ON score (mode, n, speed, quiz_num_all, ok_cnt, new, pday);
CREATE INDEX score_rank_combo ON score (mode, n, speed, quiz_num_all, combo, new, pday);
