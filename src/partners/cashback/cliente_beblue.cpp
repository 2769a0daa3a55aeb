#include "partners/cashback/cliente_beblue.h"

#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "partners/cashback/nota_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tabelas_beblue.h"

#include <QFile>

namespace {

const QString FalhaIniciar = QStringLiteral("Falha ao iniciar venda de resgate de cashback no servidor BeBlue");
const QString FalhaIniciarSemId =
    QStringLiteral("Falha ao iniciar venda de resgate de cashback no servidor BeBlue, identificador da venda não foi retornado");
const QString FalhaRegistrar = QStringLiteral("Falha ao registrar venda no servidor BeBlue");
const QString FalhaRegistrarSemId =
    QStringLiteral("Falha ao registrar venda no servidor BeBlue, identificador da venda não foi retornado");
const QString FalhaCancelar = QStringLiteral("Falha ao cancelar venda no servidor BeBlue");
const QString FalhaCancelarSemId =
    QStringLiteral("Falha ao cancelar venda no servidor BeBlue, identificador da venda não foi retornado");

// The body, or the validation's failure before anything is sent.
template <typename F>
QString corpoValidado(F monte) {
    try {
        return monte();
    } catch (const EBeBlueSaleValidation& e) {
        throw ErroSistema(QStringLiteral("Falha na validação dos dados a serem enviados ao servidor:") + e.mensagem());
    }
}

// A member the call needs read whole: a number that is no id fails the call as a missing member does.
QString membroLido(const QJsonObject& r, const QString& nome, const QString& falha) {
    bool lido = true;
    const QString v = MembroBeBlue(r, nome, &lido).trimmed();
    if (!lido) LanceErroRetornoBeBlue(r, falha);
    return v;
}

}  // namespace

QString MembroBeBlue(const QJsonObject& resposta, const QString& nome, bool* lido) {
    if (lido) *lido = true;
    for (auto i = resposta.begin(); i != resposta.end(); ++i) {
        if (i.key().compare(nome, Qt::CaseInsensitive) != 0) continue;
        const QJsonValue v = i.value();
        if (v.isString()) return v.toString();
        if (v.isDouble()) {
            // Two defaults tell a whole number in range from one that is not (a fraction, 2^63 or more).
            const qint64 a = v.toInteger(0), b = v.toInteger(1);
            if (a == b) return QString::number(a);
            if (lido) *lido = false;
            return {};
        }
        if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return {};
    }
    return {};
}

QJsonObject RequisiteServidorBeBlue(const QString& recurso, const QString& corpo, const QString& metodo) {
    const EstadoMain& e = frmMain();
    const EnderecoBeBlue endereco = EnderecoServidorBeBlue(e.PastaPrograma);
    const QString prefixo = QStringLiteral("Falha ao enviar requisição para o servidor BeBlue: ");
    if (endereco.url.isEmpty())
        throw ErroSistema(prefixo + QStringLiteral("endereço do servidor não configurado em ") +
                          QString::fromLatin1(ArquivoEnderecosBeBlue));
    partners::RequisicaoAuxiliar r;
    r.arquivoResposta = partners::ArquivoRespostaExclusivo(e.PastaPrograma, QString::fromLatin1(ArquivoRespostaBeBlue));
    r.url = endereco.url + recurso;
    r.parametros = corpo;
    r.cabecalhos = {{QStringLiteral("api-key"), endereco.apiKey}};
    r.metodo = metodo;
    const partners::ResultadoAuxiliar enviado = partners::EnvieRequisicaoPEMUNET(partners::UsuarioAuxiliar::Cashback, r);
    if (!enviado.ok) throw ErroSistema(prefixo + enviado.mensagem);
    const partners::RetornoParceiro retorno =
        partners::LeiaRetornoParceiro(partners::ArquivosDoParceiro(partners::UsuarioAuxiliar::Cashback),
                                      r.arquivoResposta, QStringLiteral(" Action: ") + recurso);
    if (!retorno.ok) {
        // A text that was read, is no page and no JSON: the partner's answer cannot be converted.
        const bool lido = !retorno.texto.trimmed().isEmpty() && !retorno.texto.startsWith(QLatin1String("<html>"));
        throw ErroSistema(lido ? QStringLiteral("Impossível converter o retorno do servidor") : retorno.mensagem);
    }
    if (!retorno.json.isObject()) throw ErroSistema(QStringLiteral("Erro ao ler retorno do servidor"));
    return retorno.json.object();
}

void LanceErroRetornoBeBlue(const QJsonObject& resposta, const QString& erro) {
    const QString mensagem = MembroBeBlue(resposta, QStringLiteral("MESSAGE"));
    if (mensagem.trimmed().isEmpty()) throw ErroSistema(QStringLiteral("Falha ao ler retorno do servidor: ") + erro);
    if (mensagem.toUpper().contains(QStringLiteral("Erro ao inicializar o pagamento. Rede invalida.").toUpper()))
        throw RecusaBeBlue(QStringLiteral("Código do estabelecimento (StoreKey) inválido."));
    throw RecusaBeBlue(mensagem.toUpper());
}

void PosteVendaBeBlue(TBeBlueSale& venda) {
    const QString corpo = corpoValidado([&] { return BeBlueSaleToJSON(venda); });
    const QJsonObject r = RequisiteServidorBeBlue(QStringLiteral("sales"), corpo, QStringLiteral("POST"));
    const QString status = MembroBeBlue(r, QStringLiteral("STATUS")).trimmed().toUpper();
    const QString id = membroLido(r, QStringLiteral("SALEID"), FalhaIniciarSemId);
    if (status != QLatin1String("PENDING")) LanceErroRetornoBeBlue(r, FalhaIniciar);
    if (id.isEmpty()) LanceErroRetornoBeBlue(r, FalhaIniciarSemId);
    const QString nsu = membroLido(r, QStringLiteral("NSU"), FalhaIniciar);
    venda.status = status;
    venda.saleId = id;
    venda.nsu = nsu;
}

void PostePagamentoBeBlue(TBeBlueSale& venda, TBeBlueSaleInfoPayment& pagamento) {
    try {
        const QString corpo = BeBlueSaleInfoPaymentToJSON(pagamento);
        const QJsonObject r = RequisiteServidorBeBlue(QStringLiteral("sales/") + venda.saleId + QStringLiteral("/payments"),
                                                      corpo, QStringLiteral("POST"));
        const QString status = MembroBeBlue(r, QStringLiteral("STATUS")).trimmed().toUpper();
        const QString id = membroLido(r, QStringLiteral("PAYMENTID"), FalhaIniciarSemId);
        if (status != QLatin1String("FINALIZED")) LanceErroRetornoBeBlue(r, FalhaIniciar);
        if (id.isEmpty()) LanceErroRetornoBeBlue(r, FalhaIniciarSemId);
        const QString nsu = membroLido(r, QStringLiteral("NSU"), FalhaIniciar);
        const QString data = membroLido(r, QStringLiteral("DATE"), FalhaIniciar);
        pagamento.status = status;
        pagamento.paymentId = id;
        pagamento.nsu = nsu;
        pagamento.date = data;
    } catch (const ErroSistema& e) {
        if (!pagamento.credentials) throw;
        const Valor cpf = Valor::deInteiro(pagamento.credentials->user.toLongLong());
        const QString texto = QStringLiteral("CPF: ") + FormateCPFInt64(cpf) + QStringLiteral(" motivo: ") + e.mensagem();
        if (dynamic_cast<const RecusaBeBlue*>(&e)) throw RecusaBeBlue(texto);
        throw ErroSistema(texto);
    }
}

void RegistreVendaBeBlue(TBeBlueSale& venda) {
    if (!venda.info) throw ErroSistema(FalhaRegistrar);
    const QString corpo = corpoValidado([&] { return BeBlueSaleInfoToJSON(*venda.info); });
    const QJsonObject r = RequisiteServidorBeBlue(QStringLiteral("sales/") + venda.saleId, corpo, QStringLiteral("PUT"));
    const QString status = MembroBeBlue(r, QStringLiteral("STATUS")).trimmed().toUpper();
    const QString id = membroLido(r, QStringLiteral("SALEID"), FalhaRegistrarSemId);
    if (status != QLatin1String("FINALIZED")) LanceErroRetornoBeBlue(r, FalhaRegistrar);
    // An answer about another sale is no answer to this one.
    if (id.isEmpty() || id != venda.saleId) LanceErroRetornoBeBlue(r, FalhaRegistrarSemId);
    venda.status = status;
    AtualizeStatusTransacaoBeBlue(venda.saleId, venda.info->tipoOperacao, StatusPemuRegistrada);
    EsquecaCPFsVendaBeBlue(venda.saleId);
}

void CanceleVendaServidorBeBlue(TBeBlueSale& venda, bool limpeza) {
    const QJsonObject r = RequisiteServidorBeBlue(QStringLiteral("sales/") + venda.saleId, QString(), QStringLiteral("DELETE"));
    const QString status = MembroBeBlue(r, QStringLiteral("STATUS")).trimmed().toUpper();
    bool idLido = true;
    const QString id = MembroBeBlue(r, QStringLiteral("SALEID"), &idLido).trimmed();
    if (!idLido || id.isEmpty() || id != venda.saleId || status != QLatin1String("CANCELLED")) {
        // "Already cancelled" about another sale says nothing of this one.
        const bool outraVenda = idLido && !id.isEmpty() && id != venda.saleId;
        if (!outraVenda && MembroBeBlue(r, QStringLiteral("MESSAGE")).toUpper().contains(QStringLiteral("VENDA JÁ CANCELADA"))) {
            venda.status = QStringLiteral("CANCELLED");
            // A row the clean-up left pending ends too: a cancellation whose first answer was lost
            // would otherwise be sent again by every clean-up. Any other row is left as it is.
            if (limpeza) AtualizeStatusTransacaoBeBlue(venda.saleId, -1, StatusPemuCanceladaLimpeza, true);
            EsquecaCPFsVendaBeBlue(venda.saleId);
            return;
        }
        LanceErroRetornoBeBlue(r, id.isEmpty() || id != venda.saleId ? FalhaCancelarSemId : FalhaCancelar);
    }
    venda.status = status;
    AtualizeStatusTransacaoBeBlue(venda.saleId, -1, limpeza ? StatusPemuCanceladaLimpeza : StatusPemuCanceladaPDV);
    EsquecaCPFsVendaBeBlue(venda.saleId);
}
