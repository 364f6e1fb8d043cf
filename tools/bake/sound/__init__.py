"""Sound baking: recipes of synthesised and spoken layers, and scores of note events, rendered to Ogg."""
