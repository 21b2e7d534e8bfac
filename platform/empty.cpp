// Stands in for a family that has no sources yet.
