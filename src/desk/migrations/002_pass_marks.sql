-- Brevik desk, version 2: the pass mark a head of desk sets per test of a group, kept in
-- the desk so every head judges the traders by the same mark. A trader may read the marks
-- it is judged by, and change none.

CREATE TABLE pass_marks (
    group_name text NOT NULL,
    test_key integer NOT NULL,
    max_rating double precision NOT NULL CHECK (max_rating >= 0),
    max_error_rate double precision NOT NULL CHECK (max_error_rate BETWEEN 0 AND 1),
    set_by name NOT NULL DEFAULT session_user,
    set_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (group_name, test_key)
);

REVOKE ALL ON pass_marks FROM PUBLIC;
GRANT SELECT ON pass_marks TO brevik_trader;
GRANT SELECT, INSERT, UPDATE, DELETE ON pass_marks TO brevik_head;

ALTER TABLE pass_marks ENABLE ROW LEVEL SECURITY;

CREATE POLICY everyone_reads ON pass_marks FOR SELECT TO brevik_trader, brevik_head
    USING (true);
CREATE POLICY head_sets ON pass_marks FOR INSERT TO brevik_head
    WITH CHECK (set_by = session_user);
CREATE POLICY head_changes ON pass_marks FOR UPDATE TO brevik_head
    USING (true) WITH CHECK (set_by = session_user);
CREATE POLICY head_removes ON pass_marks FOR DELETE TO brevik_head USING (true);
