// The database layer lives here.
