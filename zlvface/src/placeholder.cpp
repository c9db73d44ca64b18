// Placeholder so that the library target exists until its sources land.
