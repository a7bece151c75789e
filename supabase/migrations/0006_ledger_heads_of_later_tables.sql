-- The heads (0003) move with the tables shared after them too: the shifts,
-- their cash in and out and their Z reports (0004), the voids, refunds and
-- refund lines (0005). A table shared later calls ledger.track_head after
-- ledger.share_table in its own migration.

do $$
begin
  perform ledger.track_head('public.shifts');
  perform ledger.track_head('public.cash_movements');
  perform ledger.track_head('public.z_reports');
  perform ledger.track_head('public.sale_voids');
  perform ledger.track_head('public.refunds');
  perform ledger.track_head('public.refund_items');
end
$$;
