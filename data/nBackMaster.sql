-- Level tables of the challenge mode. MODE and LEVEL lead so that a UNION, which sorts its
-- rows by the columns in order, hands the level browser its levels in ascending LEVEL.
-- Each level has N = ceil(LEVEL/2); odd levels play at SPEED 1, even ones at SPEED 0.
CREATE TABLE challenge_master (
    MODE INTEGER NOT NULL,
    LEVEL INTEGER NOT NULL,
    N INTEGER NOT NULL,
    QUIZNUM INTEGER NOT NULL,
    SPEED INTEGER NOT NULL,
    OKLINE INTEGER NOT NULL,
    CLEAR INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (MODE, LEVEL)
);

-- Clearing level 2k unlocks N value k+1; value 1 is open from the start (LEVEL 0 rows are
-- never locked again by a reset).
CREATE TABLE release_master (
    MODE INTEGER NOT NULL,
    RELEASE_KBN INTEGER NOT NULL,
    RELEASE INTEGER NOT NULL DEFAULT 0,
    RELEASE_VALUE INTEGER NOT NULL,
    LEVEL INTEGER NOT NULL,
    PRIMARY KEY (MODE, RELEASE_KBN, RELEASE_VALUE)
);
CREATE INDEX release_master_level ON release_master (MODE, LEVEL);

BEGIN;
INSERT INTO challenge_master (MODE, LEVEL, N, QUIZNUM, SPEED, OKLINE, CLEAR) VALUES
    (0, 1, 1, 20, 1, 16, 0),
    (0, 2, 1, 20, 0, 16, 0),
    (0, 3, 2, 20, 1, 16, 0),
    (0, 4, 2, 20, 0, 16, 0),
    (0, 5, 3, 20, 1, 16, 0),
    (0, 6, 3, 20, 0, 16, 0),
    (0, 7, 4, 20, 1, 16, 0),
    (0, 8, 4, 20, 0, 16, 0),
    (0, 9, 5, 20, 1, 16, 0),
    (0, 10, 5, 20, 0, 16, 0),
    (0, 11, 6, 20, 1, 16, 0),
    (0, 12, 6, 20, 0, 16, 0),
    (0, 13, 7, 20, 1, 16, 0),
    (0, 14, 7, 20, 0, 16, 0),
    (0, 15, 8, 20, 1, 16, 0),
    (0, 16, 8, 20, 0, 16, 0),
    (0, 17, 9, 20, 1, 16, 0),
    (0, 18, 9, 20, 0, 16, 0),
    (0, 19, 10, 20, 1, 16, 0),
    (0, 20, 10, 20, 0, 16, 0),
    (1, 1, 1, 20, 1, 16, 0),
    (1, 2, 1, 20, 0, 16, 0),
    (1, 3, 2, 20, 1, 16, 0),
    (1, 4, 2, 20, 0, 16, 0),
    (1, 5, 3, 20, 1, 16, 0),
    (1, 6, 3, 20, 0, 16, 0),
    (1, 7, 4, 20, 1, 16, 0),
    (1, 8, 4, 20, 0, 16, 0),
    (1, 9, 5, 20, 1, 16, 0),
    (1, 10, 5, 20, 0, 16, 0),
    (1, 11, 6, 20, 1, 16, 0),
    (1, 12, 6, 20, 0, 16, 0),
    (1, 13, 7, 20, 1, 16, 0),
    (1, 14, 7, 20, 0, 16, 0),
    (1, 15, 8, 20, 1, 16, 0),
    (1, 16, 8, 20, 0, 16, 0),
    (1, 17, 9, 20, 1, 16, 0),
    (1, 18, 9, 20, 0, 16, 0),
    (1, 19, 10, 20, 1, 16, 0),
    (1, 20, 10, 20, 0, 16, 0);
INSERT INTO release_master (MODE, RELEASE_KBN, RELEASE, RELEASE_VALUE, LEVEL) VALUES
    (0, 0, 1, 1, 0),
    (0, 0, 0, 2, 2),
    (0, 0, 0, 3, 4),
    (0, 0, 0, 4, 6),
    (0, 0, 0, 5, 8),
    (0, 0, 0, 6, 10),
    (0, 0, 0, 7, 12),
    (0, 0, 0, 8, 14),
    (0, 0, 0, 9, 16),
    (0, 0, 0, 10, 18),
    (1, 0, 1, 1, 0),
    (1, 0, 0, 2, 2),
    (1, 0, 0, 3, 4),
    (1, 0, 0, 4, 6),
    (1, 0, 0, 5, 8),
    (1, 0, 0, 6, 10),
    (1, 0, 0, 7, 12),
    (1, 0, 0, 8, 14),
    (1, 0, 0, 9, 16),
    (1, 0, 0, 10, 18);
COMMIT;
