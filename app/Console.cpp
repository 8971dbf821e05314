// The automation console (commands land here).
