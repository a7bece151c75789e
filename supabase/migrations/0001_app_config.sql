-- The published version the update screen reads, open to everyone with the
-- project's public key. A project that made this table by hand keeps its rows.

create table if not exists public.app_config (
  key text primary key,
  value text
);

alter table public.app_config enable row level security;

revoke all on public.app_config from public, anon, authenticated;
grant select on public.app_config to anon, authenticated;

drop policy if exists app_config_public_read on public.app_config;
create policy app_config_public_read on public.app_config
  for select to anon, authenticated
  using (true);
