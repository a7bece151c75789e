-- Each shop's head: the largest position any of its rows has been given, kept
-- in the same transaction as the rows. An idle till asks for this one row every
-- second and reads the tables only when it moved, instead of reading every
-- table every second.
--
-- The head is never ahead of a committed row: it is written by the statement
-- that wrote the rows and commits with them, and positions follow commit
-- order within a shop (ledger.stamp_row). A reader that sees head H can read
-- every row of its shop up to H.

create table public.ledger_heads (
  shop_id uuid not null primary key default auth.uid(),
  server_seq bigint not null
);

alter table public.ledger_heads enable row level security;
revoke all on public.ledger_heads from public, anon, authenticated;
grant select on public.ledger_heads to authenticated;
create policy ledger_heads_read_own_shop on public.ledger_heads
  for select to authenticated using (shop_id = (select auth.uid()));

-- Moves the heads of the shops a statement wrote to. Runs as the owner of
-- the table: nobody writes a head directly.
create function ledger.bump_head() returns trigger
language plpgsql
security definer
set search_path = ''
as $$
begin
  insert into public.ledger_heads as h (shop_id, server_seq)
    select r.shop_id, max(r.server_seq) from written r group by r.shop_id
  on conflict (shop_id) do update
    set server_seq = greatest(h.server_seq, excluded.server_seq);
  return null;
end
$$;

-- One statement trigger per kind of write (a transition table serves one kind
-- only). A table shared later calls this after ledger.share_table. The
-- computers' own reports (`devices`, written every half minute by each) move
-- no head: a till reads them on its own beat.
create function ledger.track_head(tbl regclass) returns void
language plpgsql
set search_path = ''
as $$
begin
  execute format('create trigger ledger_head_insert after insert on %s '
                 'referencing new table as written for each statement '
                 'execute function ledger.bump_head()', tbl);
  execute format('create trigger ledger_head_update after update on %s '
                 'referencing new table as written for each statement '
                 'execute function ledger.bump_head()', tbl);
end
$$;

revoke all on function ledger.bump_head() from public;
revoke all on function ledger.track_head(regclass) from public;

do $$
begin
  perform ledger.track_head('public.categories');
  perform ledger.track_head('public.products');
  perform ledger.track_head('public.product_variants');
  perform ledger.track_head('public.customers');
  perform ledger.track_head('public.cashiers');
  perform ledger.track_head('public.shop_settings');
  perform ledger.track_head('public.transactions');
  perform ledger.track_head('public.transaction_items');
  perform ledger.track_head('public.stock_movements');
  perform ledger.track_head('public.customer_debt_payments');
  perform ledger.track_head('public.drawer_openings');
end
$$;
