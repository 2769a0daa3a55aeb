#include "partners/cupons/usos_cupons.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "partners/cupons/proprietario_abastecimento.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The discount service's refusal of a coupon already confirmed.
constexpr int CodigoCupomDescontoUtilizado = 14;

// One use a line, as a JSON object.
QString linhaUso(const UsoCupomParceiro& u) {
    const QJsonObject o{{QStringLiteral("servico"), u.servico},
                        {QStringLiteral("codigo"), u.codigo},
                        {QStringLiteral("abastecimento"), u.abastecimento},
                        {QStringLiteral("rotulo"), u.rotulo},
                        {QStringLiteral("tipo"), u.tipoOwner},
                        {QStringLiteral("cliente"), u.clienteCod},
                        {QStringLiteral("ppl"), QString::number(u.ppl.bruto())},
                        {QStringLiteral("forma"), u.formaPgCodPemu},
                        {QStringLiteral("acao"), u.acaoConsulta},
                        {QStringLiteral("consulta"), u.corpoConsulta}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool leiaLinhaUso(const QString& linha, UsoCupomParceiro& u) {
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(linha.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !d.isObject()) return false;
    const QJsonObject o = d.object();
    bool ok = false;
    u.servico = o.value(QStringLiteral("servico")).toString();
    u.codigo = o.value(QStringLiteral("codigo")).toString();
    u.abastecimento = o.value(QStringLiteral("abastecimento")).toInt();
    u.rotulo = o.value(QStringLiteral("rotulo")).toString();
    u.tipoOwner = o.value(QStringLiteral("tipo")).toString();
    u.clienteCod = o.value(QStringLiteral("cliente")).toInt();
    u.ppl = Valor::deBruto(o.value(QStringLiteral("ppl")).toString().toLongLong(&ok));
    u.formaPgCodPemu = o.value(QStringLiteral("forma")).toInt();
    u.acaoConsulta = o.value(QStringLiteral("acao")).toString();
    u.corpoConsulta = o.value(QStringLiteral("consulta")).toString();
    return ok && !u.servico.isEmpty() && !u.codigo.isEmpty() && u.abastecimento > 0 && !u.acaoConsulta.isEmpty();
}

// A missing note is an empty one; one that is there and cannot be read is a failure. A line that
// is no whole use (cut by a stop while it was appended) is skipped.
bool leiaNota(QList<UsoCupomParceiro>& usos) {
    usos.clear();
    QStringList linhas;
    switch (LeiaArquivoTexto(ArquivoUsosCupons(), linhas)) {
    case LeituraArquivo::Ok: break;
    case LeituraArquivo::Inexistente: return true;
    case LeituraArquivo::NaoAbre:
    case LeituraArquivo::NaoLe:
        frmMain().SystemLog(QStringLiteral("Cupons: não foi possível ler ") + ArquivoUsosCupons());
        return false;
    }
    for (const QString& l : linhas) {
        UsoCupomParceiro u;
        if (leiaLinhaUso(l, u)) usos << u;
    }
    return true;
}

bool graveNota(const QList<UsoCupomParceiro>& usos) {
    if (usos.isEmpty()) {
        if (!QFile::exists(ArquivoUsosCupons())) return true;
        if (!QFile::remove(ArquivoUsosCupons())) return false;
        SincronizePastaDoArquivo(ArquivoUsosCupons());
        return true;
    }
    QDir().mkpath(frmMain().PastaPDV);
    QString texto;
    for (const UsoCupomParceiro& u : usos) texto += linhaUso(u) + QStringLiteral("\r\n");
    return SubstituaArquivo(ArquivoUsosCupons(), Codec::paraWin1252(texto));
}

bool mesmo(const UsoCupomParceiro& u, const QString& servico, const QString& codigo) {
    return u.servico == servico && u.codigo == codigo;
}

QString nomeServico(const UsoCupomParceiro& u) {
    return u.servico == QLatin1String(ServicoUsoZumpy) ? QStringLiteral("Zumpy") : QStringLiteral("de desconto");
}

}  // namespace

// One note per terminal: the tills sharing a program folder each settle only their own uses.
QString ArquivoUsosCupons() {
    return caminho(frmMain().PastaPDV, QStringLiteral("CUPONS_PARCEIROS_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

bool AnoteUsoCupom(const UsoCupomParceiro& uso) {
    QList<UsoCupomParceiro> usos;
    if (!leiaNota(usos)) return false;
    usos.removeIf([&uso](const UsoCupomParceiro& u) { return mesmo(u, uso.servico, uso.codigo); });
    usos << uso;
    return graveNota(usos);
}

bool UsoCupomAnotado(const QString& servico, const QString& codigo) {
    QList<UsoCupomParceiro> usos;
    // A note that cannot be read may hold it: taken as noted, so nothing is sent blind.
    if (!leiaNota(usos)) return true;
    for (const UsoCupomParceiro& u : usos)
        if (mesmo(u, servico, codigo)) return true;
    return false;
}

bool EsquecaUsoCupom(const QString& servico, const QString& codigo) {
    QList<UsoCupomParceiro> usos;
    if (!leiaNota(usos)) return false;
    const qsizetype antes = usos.size();
    usos.removeIf([&](const UsoCupomParceiro& u) { return mesmo(u, servico, codigo); });
    return usos.size() == antes || graveNota(usos);
}

bool UsosCuponsAnotados(QList<UsoCupomParceiro>& usos) { return leiaNota(usos); }

RequisicaoCupomParceiro RequisicaoDoUso(const UsoCupomParceiro& uso) {
    if (uso.servico == QLatin1String(ServicoUsoZumpy)) return RequisicaoZumpy;
    return RequisicaoCupomDesconto;
}

SituacaoUsoCupom ConsulteUsoCupom(const UsoCupomParceiro& uso, const RequisicaoCupomParceiro& requisicao,
                                  QString& mensagem) {
    const RespostaCupom r = requisicao(uso.acaoConsulta, uso.corpoConsulta);
    mensagem = r.mensagem;
    if (r.ok) return SituacaoUsoCupom::Livre;
    if (!r.doServico) return SituacaoUsoCupom::SemResposta;
    // Zumpy refuses a used coupon with a message of its own: a coupon it took before the use was
    // sent and refuses now was taken by that use. The discount service says so by its code.
    if (uso.servico == QLatin1String(ServicoUsoZumpy) || r.codigoServico == CodigoCupomDescontoUtilizado)
        return SituacaoUsoCupom::Usado;
    return SituacaoUsoCupom::Livre;
}

bool AcerteUsosCuponsDeixados() {
    QList<UsoCupomParceiro> usos;
    if (!leiaNota(usos)) {
        MostreErro(QStringLiteral("Não foi possível ler os usos de cupons de parceiros anotados em ") + ArquivoUsosCupons() +
                   QStringLiteral(".\rEles serão conferidos na próxima entrada em vendas."));
        return false;
    }
    bool todos = true;
    for (const UsoCupomParceiro& u : usos) {
        const QString cupom = QStringLiteral("O cupom ") + nomeServico(u) + QStringLiteral(" \"") + u.codigo +
                              QStringLiteral("\" do abastecimento ") + QString::number(u.abastecimento) +
                              (u.rotulo.isEmpty() ? QString() : QStringLiteral(" (") + u.rotulo + u')');
        QString mensagem;
        switch (ConsulteUsoCupom(u, RequisicaoDoUso(u), mensagem)) {
        case SituacaoUsoCupom::SemResposta: {
            todos = false;
            const QString texto = cupom + QStringLiteral(" foi enviado ao servidor e ficou sem resposta, que não pôde ser "
                                                         "conferida agora:\r\r") +
                                  mensagem + QStringLiteral("\r\rEle será conferido na próxima entrada em vendas.");
            frmMain().SystemLog(QStringLiteral("Cupons: ") + QString(texto).replace(u'\r', u' '));
            MostreErro(texto);
            continue;
        }
        case SituacaoUsoCupom::Livre: {
            const QString texto = cupom + QStringLiteral(" NÃO foi utilizado no servidor: o abastecimento não tem o preço "
                                                         "do cupom. Se o cliente quiser, utilize o cupom de novo.");
            frmMain().SystemLog(QStringLiteral("Cupons: ") + QString(texto).replace(u'\r', u' '));
            // Settled before the box: a stop while it is up does not settle it again.
            if (!EsquecaUsoCupom(u.servico, u.codigo)) todos = false;
            MostreInformacao(texto);
            continue;
        }
        case SituacaoUsoCupom::Usado: {
            ProprietarioAbastecimento p;
            p.tipo = u.tipoOwner;
            p.clienteCod = u.clienteCod;
            p.ppl = u.ppl;
            p.formaPgCodPemu = u.formaPgCodPemu;
            QString erro;
            const int32_t dono = RegistreProprietarioAbastecimento(u.abastecimento, p, erro);
            const QString texto =
                dono > 0 ? cupom + QStringLiteral(" foi utilizado no servidor antes da parada do PDV: o abastecimento "
                                                  "recebeu o preço do cupom (R$ ") +
                               ValorToTextoMilhar(3, u.ppl) + QStringLiteral("/L).")
                         : cupom + QStringLiteral(" foi utilizado no servidor antes da parada do PDV, mas o abastecimento não "
                                                  "pôde receber o preço do cupom:\r\r") +
                               erro + QStringLiteral("\r\rO cupom não pode ser utilizado de novo: entre em contato com a "
                                                     "administração.");
            frmMain().SystemLog(QStringLiteral("Cupons: ") + QString(texto).replace(u'\r', u' '));
            if (!EsquecaUsoCupom(u.servico, u.codigo)) todos = false;
            if (dono > 0) MostreInformacao(texto);
            else MostreErro(texto);
            continue;
        }
        }
    }
    return todos;
}
