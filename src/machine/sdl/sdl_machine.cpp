// PLACEHOLDER: replaced by the SDL machine in this session.
