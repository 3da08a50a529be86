-- Brevik desk, version 3: the desk view's figures, kept by the server as runs arrive.
--
-- The desk view shows per trader and test the median answer time and error rate of the
-- runs of a period ("the last N days") and mode. Worked out from the answers at each
-- reading, that is a sort of every answer of the desk (seconds at a few million answers).
-- Instead every run keeps the figures of itself and all later runs of the same trader's
-- test, once of its own mode and once of both: the runs of "since S" are exactly the
-- oldest run at or after S and those after it, so a reading takes one row per cell and
-- touches no answer. A run that arrives changes the rows of the older runs of its test
-- only, when its transaction commits (answers come in that transaction).
--
-- A period starts either at a test's first run (all days) or within the last 31 days (the
-- desk view offers the last 7 and 30), so only those runs' figures are kept up to date: an
-- arriving run costs the runs of its test's last month, not every run ever made of it.

CREATE TABLE run_figures (
    run_id uuid PRIMARY KEY REFERENCES runs (run_id),
    trader name NOT NULL,
    group_name text NOT NULL,
    test_key integer NOT NULL,
    mode text NOT NULL,
    started timestamptz NOT NULL,
    times bigint[] NOT NULL, -- this run's answer times, in order
    with_error integer NOT NULL, -- this run's answers with an error
    -- Over this run and every run of the trader's test started at or after it, of this
    -- run's mode (mode_) and of both modes (all_). The median is the one of every answer
    -- time: the mean of the middle two, rounded down.
    mode_answers integer NOT NULL DEFAULT 0,
    mode_with_error integer NOT NULL DEFAULT 0,
    mode_median bigint NOT NULL DEFAULT 0,
    all_answers integer NOT NULL DEFAULT 0,
    all_with_error integer NOT NULL DEFAULT 0,
    all_median bigint NOT NULL DEFAULT 0
);
CREATE INDEX run_figures_by_test ON run_figures (trader, group_name, test_key, started);

-- Recomputes the chained figures of the runs of the trader's test started at or before
-- `upto` (the runs whose later runs include one that came or changed) that a period can
-- start at: the test's first run, the first of each mode, and those of the last 31 days.
CREATE FUNCTION refigure_test(who name, grp text, test integer, upto timestamptz)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path FROM CURRENT SET jit = off AS $$
    UPDATE run_figures f SET
        mode_answers = s.mode_answers, mode_with_error = s.mode_with_error,
        mode_median = coalesce(s.mode_median, 0), all_answers = s.all_answers,
        all_with_error = s.all_with_error, all_median = coalesce(s.all_median, 0)
    FROM run_figures o, LATERAL (
        -- Each later run's errors once: with its first answer.
        SELECT count(*) FILTER (WHERE x.mode = o.mode) AS mode_answers,
            coalesce(sum(x.with_error) FILTER (WHERE x.mode = o.mode AND x.n = 1), 0)
                AS mode_with_error,
            floor(percentile_cont(0.5) WITHIN GROUP (ORDER BY x.t)
                FILTER (WHERE x.mode = o.mode)) AS mode_median,
            count(*) AS all_answers,
            coalesce(sum(x.with_error) FILTER (WHERE x.n = 1), 0) AS all_with_error,
            floor(percentile_cont(0.5) WITHIN GROUP (ORDER BY x.t)) AS all_median
        FROM (SELECT g.mode, g.with_error, e.t, e.n FROM run_figures g,
                unnest(g.times) WITH ORDINALITY e(t, n)
            WHERE g.trader = o.trader AND g.group_name = o.group_name
                AND g.test_key = o.test_key AND g.started >= o.started) x
    ) s
    WHERE o.trader = who AND o.group_name = grp AND o.test_key = test AND o.started <= upto
        AND f.run_id = o.run_id
        AND (o.started >= now() - interval '31 days'
            OR o.started = (SELECT min(g.started) FROM run_figures g WHERE g.trader = o.trader
                AND g.group_name = o.group_name AND g.test_key = o.test_key)
            OR o.started = (SELECT min(g.started) FROM run_figures g WHERE g.trader = o.trader
                AND g.group_name = o.group_name AND g.test_key = o.test_key
                AND g.mode = o.mode));
$$;

-- Takes a run's own figures from its answers and chains them into its test's. Runs of one
-- trader's test are figured one after the other, so two programs of one trader sending at
-- once both count.
CREATE FUNCTION figure_run(run uuid)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
    r runs%ROWTYPE;
BEGIN
    SELECT * INTO r FROM runs WHERE run_id = run;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext(r.trader || '/' || r.group_name || '/' || r.test_key));
    INSERT INTO run_figures (run_id, trader, group_name, test_key, mode, started, times, with_error)
        SELECT r.run_id, r.trader, r.group_name, r.test_key, r.mode, r.started,
            coalesce(array_agg(a.time_ms ORDER BY a.time_ms) FILTER (WHERE a.run_id IS NOT NULL),
                     '{}'),
            count(*) FILTER (WHERE a.errors > 0)
        FROM answers a WHERE a.run_id = run
    ON CONFLICT (run_id) DO UPDATE SET times = EXCLUDED.times, with_error = EXCLUDED.with_error;
    PERFORM refigure_test(r.trader, r.group_name, r.test_key, r.started);
    PERFORM set_config('brevik.figured_run', run::text, true);
END;
$$;

CREATE FUNCTION figure_new_run() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    PERFORM figure_run(NEW.run_id);
    RETURN NULL;
END;
$$;

-- Answers added after their run's transaction (by hand) count too. Those of the run's own
-- transaction were figured with it a moment before, which the transaction remembers.
CREATE FUNCTION figure_late_answer() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
BEGIN
    IF current_setting('brevik.figured_run', true) IS DISTINCT FROM NEW.run_id::text THEN
        PERFORM figure_run(NEW.run_id);
    END IF;
    RETURN NULL;
END;
$$;

CREATE CONSTRAINT TRIGGER run_figured AFTER INSERT ON runs
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION figure_new_run();
CREATE CONSTRAINT TRIGGER answer_figured AFTER INSERT ON answers
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION figure_late_answer();

REVOKE ALL ON FUNCTION refigure_test(name, text, integer, timestamptz), figure_run(uuid),
    figure_new_run(), figure_late_answer() FROM PUBLIC;

-- The runs the desk had before this version.
INSERT INTO run_figures (run_id, trader, group_name, test_key, mode, started, times, with_error)
    SELECT r.run_id, r.trader, r.group_name, r.test_key, r.mode, r.started,
        coalesce(array_agg(a.time_ms ORDER BY a.time_ms) FILTER (WHERE a.run_id IS NOT NULL),
                 '{}'),
        count(*) FILTER (WHERE a.errors > 0)
    FROM runs r LEFT JOIN answers a ON a.run_id = r.run_id
    GROUP BY r.run_id;
SELECT refigure_test(t.trader, t.group_name, t.test_key, 'infinity')
    FROM (SELECT DISTINCT trader, group_name, test_key FROM run_figures) t;

REVOKE ALL ON run_figures FROM PUBLIC;
GRANT SELECT ON run_figures TO brevik_trader, brevik_head;
ALTER TABLE run_figures ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_figures ON run_figures FOR SELECT TO brevik_trader
    USING (trader = session_user);
CREATE POLICY head_reads ON run_figures FOR SELECT TO brevik_head USING (true);
