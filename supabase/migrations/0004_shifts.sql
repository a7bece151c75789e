-- Shifts of a shop's computers, shared like the sales: rows written once.
-- A shift is opened with its float (shifts), cash goes in and out during it
-- (cash_movements), and it is closed by its Z report (z_reports), numbered per
-- computer and keeping the whole report as shown at the closing (lines, JSON
-- text). Sales, debt entries and drawer openings name the shift they were
-- made in (shift_id; empty outside a shift), as the till adds the column to
-- its own tables.

create table public.shifts (
  id text not null primary key,
  device_id text not null,
  cashier_id text,
  cashier_name text,
  opening_cash bigint not null,
  opening_count text,
  opened_at bigint not null,
  previous_shift_id text,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.cash_movements (
  id text not null primary key,
  shift_id text not null,
  device_id text not null,
  direction text not null,
  amount bigint not null,
  reason text not null,
  cashier_id text,
  cashier_name text,
  created_at bigint not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

create table public.z_reports (
  id text not null primary key,
  shift_id text not null,
  device_id text not null,
  z_number bigint not null,
  closed_at bigint not null,
  cashier_id text,
  cashier_name text,
  expected_cash bigint not null,
  counted_cash bigint not null,
  difference bigint not null,
  counted_count text,
  sales_count bigint not null,
  sales_total bigint not null,
  first_invoice text,
  last_invoice text,
  lines text not null,
  shop_id uuid not null default auth.uid(),
  server_seq bigint not null
);

-- After the shop and the position: a column the till adds when missing
-- comes last here too, and a row travels by its names.
alter table public.transactions add column shift_id text;
alter table public.customer_debt_payments add column shift_id text;
alter table public.drawer_openings add column shift_id text;

-- A shop's shifts of one computer, and the reports of one shift.
create index shifts_shop_device on public.shifts (shop_id, device_id);
create index z_reports_shop_shift on public.z_reports (shop_id, shift_id);

do $$
begin
  perform ledger.share_table('public.shifts', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.cash_movements', written_once => true, keyed_by_id => true);
  perform ledger.share_table('public.z_reports', written_once => true, keyed_by_id => true);
end
$$;
