-- Brevik desk, version 1: the traders of a desk, their runs and answers (the figures of
-- each trader's local history), and the test groups a head of desk publishes.
--
-- Applied by `brevik --desk-setup CONNINFO`, connected as the desk database's owner; the
-- two group roles are made when missing, which needs CREATEROLE. Grant them to logins:
--   GRANT brevik_trader TO alice;   GRANT brevik_head TO carol;
-- Rows belong to the login that wrote them (session_user, which SET ROLE cannot change),
-- and the server enforces it: a trader reads and adds only its own rows, changes none,
-- and a head reads every row and publishes groups.

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'brevik_trader') THEN
        CREATE ROLE brevik_trader NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'brevik_head') THEN
        CREATE ROLE brevik_head NOLOGIN;
    END IF;
END
$$;

CREATE TABLE traders (
    login name PRIMARY KEY DEFAULT session_user,
    display_name text NOT NULL CHECK (display_name <> ''),
    joined timestamptz NOT NULL DEFAULT now()
);

-- run_id is made on the trader's machine, so sending a run twice adds it once.
CREATE TABLE runs (
    run_id uuid PRIMARY KEY,
    trader name NOT NULL DEFAULT session_user REFERENCES traders (login),
    group_name text NOT NULL,
    test_key integer NOT NULL,
    test_name text NOT NULL,
    kind text NOT NULL CHECK (kind IN ('Keyboard', 'Scenario')),
    mode text NOT NULL CHECK (mode IN ('Practice', 'Test')),
    run_order text NOT NULL,
    started timestamptz NOT NULL,
    question_total integer NOT NULL CHECK (question_total >= 0),
    answered integer NOT NULL CHECK (answered >= 0),
    correct integer NOT NULL CHECK (correct >= 0),
    errors integer NOT NULL CHECK (errors >= 0),
    elapsed_ms bigint NOT NULL CHECK (elapsed_ms >= 0),
    test_time_ms bigint NOT NULL CHECK (test_time_ms >= 0),
    rating double precision,
    received timestamptz NOT NULL DEFAULT now(),
    -- Answers name their run together with its trader, so no answer joins another's run.
    UNIQUE (run_id, trader)
);
CREATE INDEX runs_by_test ON runs (group_name, test_key, trader, started);

CREATE TABLE answers (
    run_id uuid NOT NULL,
    trader name NOT NULL DEFAULT session_user,
    number integer NOT NULL CHECK (number >= 1),
    question_key integer,
    question_name text NOT NULL,
    expected text NOT NULL,
    time_ms bigint NOT NULL CHECK (time_ms >= 0),
    errors integer NOT NULL CHECK (errors >= 0),
    error_details text NOT NULL,
    PRIMARY KEY (run_id, number),
    FOREIGN KEY (run_id, trader) REFERENCES runs (run_id, trader)
);

CREATE TABLE published_groups (
    group_name text NOT NULL,
    version integer NOT NULL CHECK (version >= 1),
    sha256 text NOT NULL CHECK (sha256 ~ '^[0-9a-f]{64}$'),
    archive bytea NOT NULL,
    published_by name NOT NULL DEFAULT session_user,
    published timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (group_name, version)
);

REVOKE ALL ON traders, runs, answers, published_groups, schema_version FROM PUBLIC;
GRANT SELECT ON schema_version TO brevik_trader, brevik_head;
GRANT SELECT, INSERT ON traders, runs, answers TO brevik_trader;
GRANT UPDATE (display_name) ON traders TO brevik_trader;
GRANT SELECT ON published_groups TO brevik_trader;
GRANT SELECT ON traders, runs, answers, published_groups TO brevik_head;
GRANT INSERT ON published_groups TO brevik_head;

ALTER TABLE traders ENABLE ROW LEVEL SECURITY;
ALTER TABLE runs ENABLE ROW LEVEL SECURITY;
ALTER TABLE answers ENABLE ROW LEVEL SECURITY;
ALTER TABLE published_groups ENABLE ROW LEVEL SECURITY;

CREATE POLICY own_row ON traders TO brevik_trader
    USING (login = session_user) WITH CHECK (login = session_user);
CREATE POLICY own_runs ON runs TO brevik_trader
    USING (trader = session_user) WITH CHECK (trader = session_user);
CREATE POLICY own_answers ON answers TO brevik_trader
    USING (trader = session_user) WITH CHECK (trader = session_user);
CREATE POLICY everyone_reads ON published_groups FOR SELECT TO brevik_trader, brevik_head
    USING (true);
CREATE POLICY head_publishes ON published_groups FOR INSERT TO brevik_head
    WITH CHECK (published_by = session_user);
CREATE POLICY head_reads ON traders FOR SELECT TO brevik_head USING (true);
CREATE POLICY head_reads ON runs FOR SELECT TO brevik_head USING (true);
CREATE POLICY head_reads ON answers FOR SELECT TO brevik_head USING (true);
