"""Pieces shared by the content generators: scene objects, colour tables, writing files."""
