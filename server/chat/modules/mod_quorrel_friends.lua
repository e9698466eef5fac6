-- Presence subscriptions between users of this host are approved at once: a player who follows a
-- friend sees the friend's presence without the friend having to answer. The approval is written
-- into the followed user's roster, then the server's ordinary handling answers "subscribed" and
-- sends the current presence (unavailable when offline).
local rostermanager = require "core.rostermanager";
local jid_split = require "util.jid".split;
local jid_bare = require "util.jid".bare;

module:hook("presence/bare", function(event)
	local stanza = event.stanza;
	if stanza.attr.type ~= "subscribe" then return; end
	local to_node, to_host = jid_split(stanza.attr.to);
	local from_bare = jid_bare(stanza.attr.from);
	local from_node, from_host = jid_split(from_bare);
	if not to_node or not from_node or to_host ~= module.host or from_host ~= module.host then return; end
	if to_node == from_node then return; end
	if rostermanager.is_contact_subscribed(to_node, to_host, from_bare) then return; end
	if rostermanager.set_contact_pending_in(to_node, to_host, from_bare, stanza)
		and rostermanager.subscribed(to_node, to_host, from_bare) then
		rostermanager.roster_push(to_node, to_host, from_bare);
	else
		module:log("warn", "could not approve %s following %s", from_bare, to_node);
	end
end, 10);
