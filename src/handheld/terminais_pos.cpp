#include "handheld/terminais_pos.h"

#include <QStringList>

namespace {

QString CampoAgente(QString& resto) {
    const qsizetype barra = resto.indexOf(QLatin1Char('/'));
    QString campo = barra < 0 ? resto : resto.left(barra);
    resto = barra < 0 ? QString() : resto.mid(barra + 1);
    return campo.remove(QLatin1Char('_')).toUpper();
}

void Adapte(PaginaTerminal& p, const QStringList& banners) {
    for (qsizetype i = 0; i < p.size();) {
        QString linha = p[i];
        if (linha == QLatin1String("<p>") || linha == QLatin1String("<br>")) {
            p.removeAt(i);
            continue;
        }
        const qsizetype fimLink = linha.lastIndexOf(QLatin1String("</a><br>"));
        if (fimLink >= 0) {
            const qsizetype fim = fimLink + 8;
            if (fim == linha.size() || fim == linha.size() - 1) linha = linha.left(linha.lastIndexOf(QLatin1String("<br>")));
        }
        if (linha.startsWith(QLatin1String("> "))) linha = linha.mid(2).trimmed();
        bool apague = linha.startsWith(QLatin1String("- ")) && linha.contains(QLatin1String("-<br>"));
        for (const QString& b : banners) apague = apague || linha.startsWith(b);
        if (apague) {
            p.removeAt(i);
            continue;
        }
        p[i] = linha;
        ++i;
    }
}

const QStringList BannersComuns{
    QStringLiteral("- POS PEMU SISTEMAS"), QStringLiteral("= POS PEMU SISTEMAS"), QStringLiteral("= OUTRAS OPCOES"),
    QStringLiteral("- OUTRAS OPCOES"),     QStringLiteral("- PGTO ABASTECIMENTO")};

}  // namespace

bool RegistroTerminais::RegistreTerminal(const QString& chave, const QString& agenteUsuario) {
    QString resto = agenteUsuario;
    if (!CampoAgente(resto).contains(QLatin1String("POS-SITEF"))) return false;
    Terminal t = terminais_.value(chave);
    t.versao = CampoAgente(resto);
    t.modelo = CampoAgente(resto);
    t.numeroSerie = CampoAgente(resto);
    t.versaoAplicativo.clear();
    for (const char* tela : {"LIO", "SMARTPHONE", "GPOS700", "MODERNINHASMART"}) {
        if (!t.modelo.startsWith(QLatin1String(tela))) continue;
        const qsizetype traco = t.modelo.indexOf(QLatin1Char('-'));
        if (traco < 0) {
            t.versaoAplicativo = t.modelo;
        } else {
            t.versaoAplicativo = t.modelo.mid(traco + 1);
            t.modelo = t.modelo.left(traco);
        }
        break;
    }
    terminais_.insert(chave, t);
    return true;
}

void RegistroTerminais::marque(const QString& chave, bool aguardando) {
    auto it = terminais_.find(chave);
    if (it != terminais_.end()) it->aguardandoCarteira = aguardando;
}

void RegistroTerminais::DefinaPedidoCarteiraTerminal(const QString& chave, std::shared_ptr<TItauPedido> pedido) {
    auto it = terminais_.find(chave);
    if (it != terminais_.end()) it->pedidoCarteira = std::move(pedido);
}

void RegistroTerminais::DefinaCaixaCarteiraTerminal(const QString& chave, const TItauLojaCaixa& caixa) {
    auto it = terminais_.find(chave);
    if (it != terminais_.end()) it->caixaCarteira = caixa;
}

void RegistroTerminais::LibereCarteiraTerminal(const QString& chave) {
    auto it = terminais_.find(chave);
    if (it == terminais_.end()) return;
    it->pedidoCarteira.reset();
    it->pedidoEstorno.reset();
    it->aguardandoCarteira = false;
}

bool RegistroTerminais::comeca(const QString& chave, const char* prefixo) const {
    return ModeloTerminal(chave).startsWith(QLatin1String(prefixo));
}

bool RegistroTerminais::EhModeloIWL280(const QString& chave) const { return ModeloTerminal(chave) == QLatin1String("IWL280"); }
bool RegistroTerminais::EhSmartphone(const QString& chave) const { return comeca(chave, "SMARTPHONE"); }
bool RegistroTerminais::EhGPOS700Nenhum(const QString& chave) const { return comeca(chave, "GPOS700.NENHUM"); }
bool RegistroTerminais::EhLio(const QString& chave) const { return comeca(chave, "LIO."); }
bool RegistroTerminais::EhGPOS700(const QString& chave) const { return comeca(chave, "GPOS700."); }
bool RegistroTerminais::EhGPOS700Getnet(const QString& chave) const {
    return EhGPOS700(chave) && ModeloTerminal(chave).contains(QLatin1String(".GETNET"));
}
bool RegistroTerminais::EhGPOS700SoftwareExpress(const QString& chave) const {
    return EhGPOS700(chave) && ModeloTerminal(chave).contains(QLatin1String(".SOFTWARE EXPRESS"));
}
bool RegistroTerminais::EhModerninhaSmart(const QString& chave) const { return comeca(chave, "MODERNINHASMART"); }
bool RegistroTerminais::EhTerminalTelaToque(const QString& chave) const {
    return EhLio(chave) || EhSmartphone(chave) || EhGPOS700(chave) || EhModerninhaSmart(chave);
}
bool RegistroTerminais::TerminalSemCarteiraDigital(const QString& chave) const {
    return EhGPOS700Getnet(chave) || EhModerninhaSmart(chave) || EhGPOS700SoftwareExpress(chave);
}

void RegistroTerminais::AdaptePaginaIWL280(PaginaTerminal& p) {
    Adapte(p, BannersComuns + QStringList{QStringLiteral("- ATENCAO!!!")});
}

void RegistroTerminais::AdaptePaginaTelaToque(PaginaTerminal& p) {
    Adapte(p, BannersComuns + QStringList{QStringLiteral("= MENU PRINCIPAL"), QStringLiteral("- MENU PRINCIPAL")});
}
