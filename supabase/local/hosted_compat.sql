-- What a hosted project already has and a bare PostgreSQL lacks, for the tests'
-- throwaway clusters and a local dev backend. Never apply this to a hosted
-- project: it has all of this, managed by the service.
--
-- Run it as a superuser, once per database; the roles are cluster-wide, so a
-- second database of the same cluster finds them made. Where the cluster has a
-- role `postgres` that is not the one running this (the tests make it as a
-- hosted project has it: the owner of the project's objects, no superuser),
-- the grants a hosted project gives that role are given too.

-- The roles the REST layer switches to, the admin role that skips row-level
-- security, and the login role the REST layer connects as.
do $$
declare
  wanted text[] := array['anon', 'authenticated', 'service_role', 'authenticator'];
  made text;
begin
  foreach made in array wanted loop
    if exists (select 1 from pg_roles where rolname = made) then
      continue;
    end if;
    begin
      execute format('create role %I %s', made, case made
        when 'service_role' then 'nologin noinherit bypassrls'
        when 'authenticator' then 'login noinherit'
        else 'nologin noinherit' end);
      if made = 'authenticator' then
        grant anon, authenticated, service_role to authenticator;
      end if;
    exception when duplicate_object or unique_violation then
      -- Another database of the same cluster made it a moment ago.
      null;
    end;
  end loop;
end
$$;

-- The claims of the request's token, as the REST layer sets them for each
-- transaction: set_config('request.jwt.claims', '{"sub": ..., "role": ...}', true).
-- The single-claim settings are read first, as the hosted functions do, for
-- the older form of the same settings.
create schema if not exists auth;
grant usage on schema auth to anon, authenticated, service_role;

create or replace function auth.uid() returns uuid
language sql stable
as $$
  select nullif(
    coalesce(
      current_setting('request.jwt.claim.sub', true),
      (current_setting('request.jwt.claims', true)::jsonb ->> 'sub')
    ),
    ''
  )::uuid
$$;

create or replace function auth.role() returns text
language sql stable
as $$
  select nullif(
    coalesce(
      current_setting('request.jwt.claim.role', true),
      (current_setting('request.jwt.claims', true)::jsonb ->> 'role')
    ),
    ''
  )::text
$$;

create or replace function auth.jwt() returns jsonb
language sql stable
as $$
  select coalesce(
    nullif(current_setting('request.jwt.claim', true), ''),
    nullif(current_setting('request.jwt.claims', true), '')
  )::jsonb
$$;

-- A hosted project hands every new table, sequence and function of `public` to
-- all three API roles. The migrations must take back what they do not mean to
-- give, so the tests start from the same generous defaults.
grant usage on schema public to anon, authenticated, service_role;
do $$
declare
  owners text[] := array[current_user::text];
  who text;
  kind text;
begin
  if current_user <> 'postgres' and exists (select 1 from pg_roles where rolname = 'postgres') then
    owners := owners || 'postgres'::text;
    grant usage on schema auth to postgres;
    -- The owner may act as a request does (set role authenticated), as in
    -- the hosted SQL editor.
    if not pg_has_role('postgres', 'authenticated', 'member') then
      grant anon, authenticated, service_role to postgres;
    end if;
  end if;
  foreach who in array owners loop
    foreach kind in array array['tables', 'sequences', 'functions'] loop
      execute format('alter default privileges for role %I in schema public '
                     'grant all on %s to anon, authenticated, service_role', who, kind);
    end loop;
  end loop;
end
$$;
