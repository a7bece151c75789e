-- The heads (0003) move with the tables shared after them too: the shifts,
-- their cash in and out and their Z reports (0004), the voids, refunds and
-- refund lines (0005). A table shared later calls ledger.track_head after
-- ledger.share_table in its own migration.

do $$
declare
  shared text;
begin
  foreach shared in array array['shifts', 'cash_movements', 'z_reports',
                                'sale_voids', 'refunds', 'refund_items'] loop
    perform ledger.track_head(('public.' || shared)::regclass);
  end loop;
end
$$;
