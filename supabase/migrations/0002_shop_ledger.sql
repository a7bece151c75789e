-- The shop's shared ledger: one table per table a till shares, each row kept to
-- the shop (the owner's account) that wrote it, and a position in one
-- server-wide sequence so a till asks for "everything after N" and never
-- depends on a computer's clock.

-- What the tables share lives in a schema of its own, which the REST layer
-- does not serve.
create schema ledger;
revoke all on schema ledger from public;

-- CACHE 1 (the default) matters: a value is taken while the shop's lock is
-- held, and a cached block would hand out values out of order.
create sequence ledger.position_seq as bigint cache 1;

-- Stamps every written row: its shop stays, a row keyed by `id` alone may not
-- take an id another shop holds, and it gets the next position.
--
-- Positions follow commit order within a shop: the lock is held from the first
-- position a transaction takes until it commits or rolls back, and locks are
-- released only after the commit is visible. So when a reader sees position P,
-- every transaction of that shop that took a smaller position has already
-- committed (or rolled back, leaving an unused number) and is visible too.
create function ledger.stamp_row() returns trigger
language plpgsql
security definer
set search_path = ''
as $$
declare
  taken boolean;
begin
  if tg_op = 'UPDATE' and new.shop_id is distinct from old.shop_id then
    raise exception using
      errcode = '42501',
      message = format('new row violates row-level security policy for table "%s"', tg_table_name),
      detail = 'A row never moves to another shop.';
  end if;
  if tg_op = 'INSERT' and tg_nargs > 0 and tg_argv[0] = 'keyed_by_id' then
    -- Without this an upsert that ignores duplicates would answer success for
    -- a row it never stored, because the row with that id is another shop's.
    execute format('select exists (select 1 from %I.%I where id = $1 and shop_id <> $2)',
                   tg_table_schema, tg_table_name)
      into taken
      using new.id, new.shop_id;
    if taken then
      raise exception using
        errcode = '42501',
        message = format('new row violates row-level security policy for table "%s"', tg_table_name),
        detail = 'The id belongs to another shop.';
    end if;
  end if;
  -- The two-key form of advisory locks has a key space of its own, apart from
  -- one-key locks other software on the project may take; the first key is
  -- ours alone.
  perform pg_advisory_xact_lock(1953720676, hashtext(coalesce(new.shop_id::text, '')));
  new.server_seq := nextval('ledger.position_seq');
  return new;
end
$$;

-- Rows written once (sales, their lines, stock movements, debt entries) are
-- never changed or removed, whoever asks.
create function ledger.refuse_change() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  raise exception using
    errcode = '42501',
    message = format('rows of %s are written once and never changed', tg_table_name);
end
$$;

-- Row-level security, grants, triggers and the position index for one shared
-- table, the same for every table. Later migrations share their tables with it.
create function ledger.share_table(tbl regclass, written_once boolean, keyed_by_id boolean)
returns void
language plpgsql
set search_path = ''
as $$
declare
  name text := (select c.relname from pg_catalog.pg_class c where c.oid = tbl);
begin
  execute format('alter table %s enable row level security', tbl);
  -- A hosted project grants every new table to every API role; take it all
  -- back and give the signed-in role only what it needs.
  execute format('revoke all on %s from public, anon, authenticated', tbl);
  if written_once then
    execute format('grant select, insert on %s to authenticated', tbl);
  else
    execute format('grant select, insert, update on %s to authenticated', tbl);
  end if;

  execute format('create policy %I on %s for select to authenticated using (shop_id = (select auth.uid()))',
                 name || '_read_own_shop', tbl);
  execute format('create policy %I on %s for insert to authenticated with check (shop_id = (select auth.uid()))',
                 name || '_insert_own_shop', tbl);
  if not written_once then
    execute format('create policy %I on %s for update to authenticated '
                   'using (shop_id = (select auth.uid())) with check (shop_id = (select auth.uid()))',
                   name || '_update_own_shop', tbl);
  end if;

  if keyed_by_id then
    execute format('create trigger stamp_row before insert or update on %s '
                   'for each row execute function ledger.stamp_row(''keyed_by_id'')', tbl);
  else
    execute format('create trigger stamp_row before insert or update on %s '
                   'for each row execute function ledger.stamp_row()', tbl);
  end if;
  if written_once then
    execute format('create trigger written_once before update or delete on %s '
                   'for each row execute function ledger.refuse_change()', tbl);
    execute format('create trigger written_once_truncate before truncate on %s '
                   'for each statement execute function ledger.refuse_change()', tbl);
  end if;

  -- "Everything of my shop after position N", in order.
  execute format('create index %I on %s (shop_id, server_seq)', name || '_shop_position', tbl);
end
$$;

-- The SQL editor and migrations run as the project's owner; nobody else calls these.
revoke all on function ledger.stamp_row() from public;
revoke all on function ledger.refuse_change() from public;
revoke all on function ledger.share_table(regclass, boolean, boolean) from public;

-- The tables: the columns of the till's own tables, in the same order, with
-- INTEGER as bigint and TEXT as text (yes/no stay 0/1, times stay seconds since
-- 1970), then the shop and the position. No foreign keys: a row the server
-- refuses is set aside by the till, and the rows behind it must still land.

-- Records changed in place: the last write in server order wins.

create table public.categories (
  id text not null primary key,
  name text not null,
  sort_order bigint not null default 0,
  created_at bigint not null,
  updated_at bigint not null,
  deleted_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.products (
  id text not null primary key,
  name text not null,
  sku text,
  category_id text,
  unit text not null default 'pcs',
  cost_price bigint not null,
  sell_price bigint not null,
  discount_price bigint,
  has_variants bigint not null default 0 check (has_variants in (0, 1)),
  image_path text,
  is_active bigint not null default 1 check (is_active in (0, 1)),
  created_at bigint not null,
  updated_at bigint not null,
  deleted_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.product_variants (
  id text not null primary key,
  product_id text not null,
  name text not null,
  sku text,
  cost_price bigint not null,
  sell_price bigint not null,
  created_at bigint not null,
  updated_at bigint not null,
  deleted_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.customers (
  id text not null primary key,
  name text not null,
  phone text,
  note text,
  points bigint not null default 0,
  created_at bigint not null,
  updated_at bigint not null,
  deleted_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.cashiers (
  id text not null primary key,
  name text not null,
  pin_hash text not null,
  active bigint not null default 1 check (active in (0, 1)),
  created_at bigint not null,
  updated_at bigint not null,
  deleted_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

-- The shop-wide settings only (store identity, tax, QRIS, payment), one row per
-- key and shop; a computer's own keys never come here.
create table public.shop_settings (
  key text not null,
  value text not null,
  updated_at bigint not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null,
  primary key (shop_id, key)
);

-- One row per computer of the shop. Keyed by shop and id: a computer keeps its
-- device id when another owner takes it over, and must find a fresh row there.
create table public.devices (
  id text not null,
  name text,
  last_seen_at bigint not null,
  rows_waiting bigint not null default 0,
  updated_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null,
  primary key (shop_id, id)
);

-- Rows written once.

create table public.transactions (
  id text not null primary key,
  invoice_no text not null,
  cashier_id text,
  customer_id text,
  subtotal bigint not null,
  discount bigint not null,
  tax bigint not null,
  rounding bigint not null,
  total bigint not null,
  paid bigint not null,
  change bigint not null,
  payment_method text not null,
  status text not null,
  note text,
  created_at bigint not null,
  updated_at bigint not null,
  device_id text not null,
  synced_at bigint,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.transaction_items (
  id text not null primary key,
  transaction_id text not null,
  product_id text not null,
  variant_id text,
  name_snapshot text not null,
  sku_snapshot text,
  price_snapshot bigint not null,
  cost_snapshot bigint not null,
  qty bigint not null,
  discount bigint not null,
  line_total bigint not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.stock_movements (
  id text not null primary key,
  product_id text not null,
  variant_id text,
  qty_change bigint not null,
  type text not null,
  ref_type text,
  ref_id text,
  note text,
  created_at bigint not null,
  device_id text not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.customer_debt_payments (
  id text not null primary key,
  customer_id text not null,
  transaction_id text,
  amount bigint not null,
  note text,
  created_at bigint not null,
  device_id text not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.drawer_openings (
  id text not null primary key,
  opened_at bigint not null,
  cashier_id text,
  cashier_name text,
  device_id text not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

do $$
begin
  perform ledger.share_table('public.categories', written_once => false, keyed_by_id => true);
  perform ledger.share_table('public.products', written_once => false, keyed_by_id => true);
  perform ledger.share_table('public.product_variants', written_once => false, keyed_by_id => true);
  perform ledger.share_table('public.customers', written_once => false, keyed_by_id => true);
  perform ledger.share_table('public.cashiers', written_once => false, keyed_by_id => true);
  perform ledger.share_table('public.shop_settings', written_once => false, keyed_by_id => false);
  perform ledger.share_table('public.devices', written_once => false, keyed_by_id => false);
  perform ledger.share_table('public.transactions', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.transaction_items', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.stock_movements', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.customer_debt_payments', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.drawer_openings', written_once => true, keyed_by_id => true);
end
$$;

-- A computer's last contact is the server's clock, never the computer's.
create function ledger.stamp_device() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  new.last_seen_at := floor(extract(epoch from pg_catalog.now()))::bigint;
  return new;
end
$$;
revoke all on function ledger.stamp_device() from public;

create trigger stamp_device before insert or update on public.devices
  for each row execute function ledger.stamp_device();
