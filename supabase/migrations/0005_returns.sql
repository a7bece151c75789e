-- Voids and refunds: rows written once, like the sales they undo. A till
-- checks every undo against what its own file holds; two tills apart (one of
-- them offline) cannot see each other's, so the server is the last word: the
-- second undo of the same goods reaches it after the first and is refused
-- whole, and its till sets it aside for the owner to see.
--
-- What belongs to one refund comes in this order (the till writes it so):
-- its lines, the refund itself, then its stock movements and the debt it
-- takes off. The lines are inert until their refund is there; the refund is
-- taken only with all of its lines and only while no line would come back
-- more often than it was sold; movements and debt entries that name a refund
-- or a void the server does not hold are refused with it.

create table public.sale_voids (
  id text not null primary key,
  transaction_id text not null,
  reason text not null,
  cash_amount bigint not null,
  debt_amount bigint not null,
  points_taken bigint not null,
  cashier_id text,
  cashier_name text,
  owner_approved bigint not null check (owner_approved in (0, 1)),
  created_at bigint not null,
  device_id text not null,
  shift_id text,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.refunds (
  id text not null primary key,
  refund_no text not null,
  transaction_id text not null,
  line_count bigint not null,
  subtotal bigint not null,
  tax bigint not null,
  total bigint not null,
  cash_amount bigint not null,
  debt_amount bigint not null,
  points_taken bigint not null,
  reason text not null,
  cashier_id text,
  cashier_name text,
  owner_approved bigint not null check (owner_approved in (0, 1)),
  created_at bigint not null,
  device_id text not null,
  shift_id text,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.refund_items (
  id text not null primary key,
  refund_id text not null,
  transaction_id text not null,
  transaction_item_id text not null,
  product_id text not null,
  variant_id text,
  name_snapshot text not null,
  price_snapshot bigint not null,
  cost_snapshot bigint not null,
  qty bigint not null,
  line_total bigint not null,
  restock bigint not null check (restock in (0, 1)),
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

do $$
begin
  perform ledger.share_table('public.sale_voids', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.refunds', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.refund_items', written_once => true, keyed_by_id => true);
end
$$;

-- One void per sale, whatever computer sent it.
create unique index sale_voids_one_per_sale on public.sale_voids (shop_id, transaction_id);
create index refunds_of_sale on public.refunds (shop_id, transaction_id);
create index refund_items_of_refund on public.refund_items (shop_id, refund_id);
create index refund_items_of_line on public.refund_items (shop_id, transaction_item_id);

-- The checks below read what the shop holds after every earlier writer of the
-- shop has committed: they take the shop's lock first (the one the positions
-- are handed out under, held to the commit), and each query of a function
-- sees what was committed before it started. A row sent again (a reply lost
-- after the commit) is let through to the insert, which ignores it.

create function ledger.guard_sale_void() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  perform pg_advisory_xact_lock(1953720676, hashtext(coalesce(new.shop_id::text, '')));
  if exists (select 1 from public.sale_voids v where v.id = new.id and v.shop_id = new.shop_id) then
    return new;
  end if;
  if exists (select 1 from public.sale_voids v
             where v.shop_id = new.shop_id and v.transaction_id = new.transaction_id) then
    raise exception using
      errcode = 'P0001',
      message = 'Pembatalan ditolak: transaksi ini sudah dibatalkan di komputer lain.',
      detail = format('transaksi %s', new.transaction_id);
  end if;
  if exists (select 1 from public.refunds r
             where r.shop_id = new.shop_id and r.transaction_id = new.transaction_id) then
    raise exception using
      errcode = 'P0001',
      message = 'Pembatalan ditolak: transaksi ini sudah diretur di komputer lain.',
      detail = format('transaksi %s', new.transaction_id);
  end if;
  return new;
end
$$;

create function ledger.guard_refund() returns trigger
language plpgsql
set search_path = ''
as $$
declare
  stored_lines bigint;
  over record;
begin
  perform pg_advisory_xact_lock(1953720676, hashtext(coalesce(new.shop_id::text, '')));
  if exists (select 1 from public.refunds r where r.id = new.id and r.shop_id = new.shop_id) then
    return new;
  end if;
  if exists (select 1 from public.sale_voids v
             where v.shop_id = new.shop_id and v.transaction_id = new.transaction_id) then
    raise exception using
      errcode = 'P0001',
      message = 'Retur ditolak: transaksi ini sudah dibatalkan di komputer lain.',
      detail = format('retur %s', new.refund_no);
  end if;
  select count(*) into stored_lines from public.refund_items i
    where i.shop_id = new.shop_id and i.refund_id = new.id;
  if stored_lines <> new.line_count then
    raise exception using
      errcode = 'P0001',
      message = 'Retur ditolak: barang returnya belum lengkap di server.',
      detail = format('retur %s: %s dari %s baris', new.refund_no, stored_lines, new.line_count);
  end if;
  -- Each line of the sale: what the refunds already taken brought back, and
  -- this one, never more than was sold. A line the server does not hold (its
  -- sale was refused) cannot be checked and is let through.
  select sold.name_snapshot as name, sold.qty as sold, coalesce(earlier.qty, 0) + mine.qty as back
    into over
    from (select i.transaction_item_id, sum(i.qty) as qty from public.refund_items i
          where i.shop_id = new.shop_id and i.refund_id = new.id
          group by i.transaction_item_id) as mine
    join public.transaction_items sold
      on sold.id = mine.transaction_item_id and sold.shop_id = new.shop_id
    left join lateral (select sum(i.qty) as qty from public.refund_items i
                       join public.refunds r on r.id = i.refund_id and r.shop_id = i.shop_id
                       where i.shop_id = new.shop_id
                         and i.transaction_item_id = mine.transaction_item_id) as earlier on true
    where coalesce(earlier.qty, 0) + mine.qty > sold.qty
    limit 1;
  if found then
    raise exception using
      errcode = 'P0001',
      message = format('Retur ditolak: %s sudah diretur di komputer lain (terjual %s, diretur %s).',
                       over.name, over.sold, over.back),
      detail = format('retur %s', new.refund_no);
  end if;
  return new;
end
$$;

-- A stock movement or a debt entry of an undo stands or falls with it.
create function ledger.guard_undo_part() returns trigger
language plpgsql
set search_path = ''
as $$
declare
  undo_id text;
  undo_kind text;
begin
  if tg_table_name = 'stock_movements' then
    undo_id := new.ref_id;
    undo_kind := new.ref_type;
  else
    -- The debt an undo takes off carries the undo's own id.
    undo_id := new.id;
    undo_kind := null;
  end if;
  if (undo_kind is null or undo_kind = 'refund')
     and exists (select 1 from public.refunds r where r.id = undo_id and r.shop_id = new.shop_id) then
    return new;
  end if;
  if (undo_kind is null or undo_kind = 'sale_void')
     and exists (select 1 from public.sale_voids v where v.id = undo_id and v.shop_id = new.shop_id) then
    return new;
  end if;
  raise exception using
    errcode = 'P0001',
    message = 'Ditolak bersama retur atau pembatalannya, yang tidak diterima server.',
    detail = format('%s %s', tg_table_name, new.id);
end
$$;

revoke all on function ledger.guard_sale_void() from public;
revoke all on function ledger.guard_refund() from public;
revoke all on function ledger.guard_undo_part() from public;

-- Named to fire before stamp_row (triggers fire in the order of their names).
create trigger guard_sale_void before insert on public.sale_voids
  for each row execute function ledger.guard_sale_void();
create trigger guard_refund before insert on public.refunds
  for each row execute function ledger.guard_refund();
create trigger guard_undo_part before insert on public.stock_movements
  for each row when (new.ref_type in ('refund', 'sale_void'))
  execute function ledger.guard_undo_part();
-- A sale's debt is positive and a repayment names no sale: only an undo
-- writes a negative entry of a sale.
create trigger guard_undo_part before insert on public.customer_debt_payments
  for each row when (new.amount < 0 and new.transaction_id is not null)
  execute function ledger.guard_undo_part();
