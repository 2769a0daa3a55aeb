#include "dfe/nfe/atendimento_nf_cupons.h"

#include "common/campos.h"
#include "common/desktop.h"
#include "common/documentos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/ibge.h"
#include "common/lista_controle.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfce/gerador_nfce.h"
#include "dfe/nfe/danfe_nfe.h"
#include "dfe/nfe/emissao_nf_cupons.h"

#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

QStringList camposSubstituicao(const QString& linha) {
    QStringList campos;
    SepareCampos(DelimitadorCampos, linha, campos);
    return campos;
}

QString respostaSubstituicao(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += DelimitadorCampos + c + DelimitadorCampos;
    return r;
}

// Which queued NF-e replaced each coupon: "INDEXFIELD;document id" a line, written when the
// document is queued, so an answer the till never received does not issue a second invoice for
// the same coupons.
QString arquivoSubstituicoesNF() { return caminho(frmMain().PastaDados, QStringLiteral("NFE_SUBSTITUICAO_CUPONS.TXT")); }

QHash<int32_t, int32_t> leiaSubstituicoesNF() {
    QHash<int32_t, int32_t> r;
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivoSubstituicoesNF(), linhas)) return r;
    for (const QString& l : linhas) {
        const int32_t cupom = l.section(u';', 0, 0).toInt(), id = l.section(u';', 1, 1).toInt();
        if (cupom > 0 && id > 0) r.insert(cupom, id);
    }
    return r;
}

bool graveSubstituicoesNF(const QList<int32_t>& cupons, int32_t id) {
    TravaArquivoControle trava(QStringLiteral("NFSUBSTITUICAO"), OpcoesTravaRede{{}, true, nullptr});
    if (!trava) return false;
    QHash<int32_t, int32_t> mapa = leiaSubstituicoesNF();
    for (const int32_t c : cupons) mapa.insert(c, id);
    QString texto;
    for (auto i = mapa.cbegin(); i != mapa.cend(); ++i) texto += QStringLiteral("%1;%2\r\n").arg(i.key()).arg(i.value());
    return SubstituaArquivo(arquivoSubstituicoesNF(), texto.toLatin1());
}

bool emitidaNFSubstituicao(int status) { return status == StatusDFe::Emitido || status == StatusDFe::ContingenciaTransmitido; }

// A document that never became an invoice leaves its coupons free for another.
bool liberaCuponsNFSubstituicao(int status) {
    return (StatusDFe::final(status) && status < StatusDFe::Emitido) || status == StatusDFe::UsoDenegado ||
           status == StatusDFe::Cancelado || status == StatusDFe::CanceladoTransmissor || status == StatusDFe::Inutilizado;
}

RespostaNFSubstituicao respostaEmitidaNF(const DadosDFe& d, const QString& arquivoRequisicao, const QString& mensagem) {
    RespostaNFSubstituicao r;
    r.atendida = true;
    r.resp = respostaSubstituicao({mensagem, QString::number(d.NUMERONF), d.CHAVE_ACESSO});
    const QString pdf = arquivoRequisicao + QStringLiteral(".DANFE");
    QFile::remove(pdf);
    if (NFe_GereDANFEPDF(d.CHAVE_ACESSO, d.XML_RETORNO, pdf) && QFile::exists(pdf)) r.arquivo = pdf;
    return r;
}

}  // namespace

bool NFe_CupomDaRequisicaoSubstituicao(const QStringList& linhas, CupomNFCe& c, QString& erro) {
    const ConfiguracaoDFe& config = configDFe();
    c = CupomNFCe();
    c.Modelo = 55;
    c.Emitente = NFCe_EmitenteDaEstacao();
    if (config.NFeRegimeTributario > 0) c.Emitente.RegimeTributario = config.NFeRegimeTributario;
    c.Ambiente = config.NFeAmbiente;
    c.Serie = config.DFeSerie;
    c.TipoEmissao = 1;
    c.IndicadorPresenca = 1;
    c.Emissao = DFe_AgoraNaEstacao();
    c.ResponsavelTecnico = true;
    QStringList adicionais, referencias;
    QSet<int32_t> cupons;
    QList<int32_t> ordem;
    bool destinatario = false;
    for (const QString& linha : linhas) {
        if (!linha.startsWith(DelimitadorCampos)) {
            if (linha.startsWith(QLatin1String("EMAIL.CLIENTE="))) c.Destinatario.Email = linha.section(u'=', 1).trimmed();
            continue;
        }
        const QStringList f = camposSubstituicao(linha);
        const QString tipo = f.value(0);
        if (tipo == QLatin1String("01") && f.size() >= 18) {
            destinatario = true;
            DestinatarioNFCe& d = c.Destinatario;
            d.Nome = f.at(2).trimmed();
            d.Documento = ReturnSoDigitos(f.at(6));
            const QString uf = f.at(14).trimmed().toUpper();
            if (ReturnSoDigitos(f.at(7)).toLongLong() > 0) d.IE = ReturnSoDigitos(f.at(7));
            d.Logradouro = (f.at(8).trimmed() + u' ' + f.at(9).trimmed()).trimmed();
            d.Numero = f.at(10).trimmed().isEmpty() ? QStringLiteral("S/N") : f.at(10).trimmed();
            d.Complemento = f.at(11).trimmed();
            d.Bairro = f.at(12).trimmed();
            d.Municipio = f.at(13).trimmed();
            d.UF = uf;
            d.CEP = ReturnSoDigitos(f.at(15));
            const int ibge = ReturnCodigoIBGE_Municipio(d.Municipio, uf, false);
            if (ibge > 0) d.CodigoMunicipio = QString::number(ibge);
            if (!uf.isEmpty() && uf != c.Emitente.UF) c.Interestadual = true;
        } else if (tipo == QLatin1String("80") && f.size() >= 2) {
            if (!f.at(1).trimmed().isEmpty()) adicionais << f.at(1).trimmed();
        } else if (tipo == QLatin1String("99") && f.size() >= 3) {
            QString r = QStringLiteral("CF ") + f.at(2).trimmed();
            if (f.size() >= 5 && !f.at(4).trimmed().isEmpty()) r += QStringLiteral(" PDV ") + f.at(4).trimmed();
            if (f.size() >= 4 && !f.at(3).trimmed().isEmpty()) r += QStringLiteral(" CHAVE ") + f.at(3).trimmed();
            referencias << r;
        } else if (tipo == QLatin1String("100") && f.size() >= 11) {
            const int32_t cupom = f.at(1).toInt();
            ItemNFCe item;
            if (!NFCe_LeiaItemCupom(cupom, f.at(9).toInt(), item)) {
                erro = QStringLiteral("Item %1 do cupom INDEXFIELD %2 não encontrado no servidor.").arg(f.at(9), f.at(1));
                return false;
            }
            item.PrecoVenda = TextoToValor3Dec(f.at(5));
            item.Quantidade = TextoToValor3Dec(f.at(6));
            item.Total = TextoToValor(f.at(7));
            c.Itens << item;
            c.Total += item.Total;
            if (!cupons.contains(cupom)) ordem << cupom;
            cupons.insert(cupom);
            if (c.Chave <= 0) c.Chave = cupom;
        }
    }
    if (!destinatario || c.Destinatario.vazio()) {
        erro = QStringLiteral("Destinatário da nota fiscal não informado.");
        return false;
    }
    if (c.Itens.isEmpty()) {
        erro = QStringLiteral("Nenhum item de cupom fiscal foi informado.");
        return false;
    }
    // The coupons were paid at the till: the invoice carries their payments, up to its total.
    Valor pago;
    for (const int32_t cupom : ordem) NFCe_LeiaPagamentosCupom(cupom, c.Pagamentos);
    for (const PagamentoNFCe& p : c.Pagamentos) pago += p.Quantia;
    if (c.Pagamentos.isEmpty() || pago < c.Total) {
        PagamentoNFCe p;
        p.TipoForma = 99;
        p.Quantia = c.Total - pago;
        c.Pagamentos << p;
    }
    c.InformacoesComplementares = QStringLiteral("NOTA FISCAL EMITIDA EM SUBSTITUICAO AOS CUPONS FISCAIS: ") +
                                  referencias.join(QStringLiteral(", "));
    if (!adicionais.isEmpty()) c.InformacoesComplementares += QStringLiteral(" - ") + adicionais.join(u' ');
    return true;
}

RespostaNFSubstituicao AtendaEmissaoNFSubstituicao(const QString& arquivoRequisicao, int limiteSegundos) {
    RespostaNFSubstituicao r;
    QStringList linhas;
    if (!CarregueListaComControle(arquivoRequisicao, linhas, 2, 12)) {
        r.resp = QStringLiteral("Arquivo de requisição inválido.");
        return r;
    }
    CupomNFCe cupom;
    QString erro, xml, chave;
    if (!NFe_CupomDaRequisicaoSubstituicao(linhas, cupom, erro)) {
        r.resp = erro;
        return r;
    }
    QList<int32_t> cupons;
    for (const QString& l : linhas) {
        if (!l.startsWith(DelimitadorCampos)) continue;
        const QStringList f = camposSubstituicao(l);
        const int32_t c = f.value(1).toInt();
        if (f.value(0) == QLatin1String("100") && c > 0 && !cupons.contains(c)) cupons << c;
    }
    // Coupons an invoice already replaced: the same coupons get that invoice again, never a second.
    const QHash<int32_t, int32_t> substituidos = leiaSubstituicoesNF();
    QSet<int32_t> anteriores;
    for (const int32_t c : cupons) {
        const int32_t id = substituidos.value(c);
        DadosDFe d;
        if (id > 0 && DFe_RetorneDados(id, d) && !liberaCuponsNFSubstituicao(d.STATUS)) anteriores.insert(id);
    }
    if (!anteriores.isEmpty()) {
        DadosDFe d;
        const int32_t id = *anteriores.cbegin();
        const bool mesmos = anteriores.size() == 1 && std::all_of(cupons.cbegin(), cupons.cend(), [&](int32_t c) {
                                return substituidos.value(c) == id;
                            });
        if (mesmos && DFe_RetorneDados(id, d) && emitidaNFSubstituicao(d.STATUS))
            return respostaEmitidaNF(d, arquivoRequisicao,
                                     QStringLiteral("Nota fiscal eletrônica %1 já emitida para estes cupons.").arg(d.NUMERONF));
        DFe_RetorneDados(id, d);
        r.resp = mesmos ? QStringLiteral("A nota fiscal destes cupons ainda está em processamento (%1). Aguarde e tente "
                                         "novamente.").arg(DFe_StatusDescricao(d.STATUS))
                        : QStringLiteral("Cupom fiscal já relacionado na nota fiscal %1 (fila %2). Remova-o da relação.")
                              .arg(d.NUMERONF).arg(id);
        return r;
    }
    if (!NFCe_GereXMLCupom(cupom, xml, chave, erro)) {
        r.resp = erro;
        return r;
    }
    QString estacao;
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("NUMERO.ECF="))) estacao = QStringLiteral("PDV") + l.section(u'=', 1).trimmed();
    const ConfiguracaoDFe& config = configDFe();
    const int32_t id = DFe_Insert(0, TipoDFe::NFe, config.DFeSerie, DFe_MarqueNumeracaoPendente(xml, chave), 1,
                                  config.NFeAmbiente, DFe_DataHoraServidor(),
                                  estacao.isEmpty() ? DFe_NomeEstacao() : estacao, frmMain().MaquinaEmissoraDFe,
                                  StatusDFe::Pendente);
    if (id <= 0) {
        r.resp = QStringLiteral("Não foi possível incluir a nota fiscal na fila de documentos eletrônicos.");
        return r;
    }
    if (!graveSubstituicoesNF(cupons, id))
        DFe_GraveLog(QStringLiteral("NFSUBSTITUICAO"),
                     QStringLiteral("(AtendaEmissaoNFSubstituicao) cupons da nota %1 não registrados").arg(id));
    DFe_GraveLogDebug(id, QStringLiteral("(AtendaEmissaoNFSubstituicao) nota de substituição de cupons na fila"));
    DadosDFe d;
    QElapsedTimer espera;
    espera.start();
    while (true) {
        if (DFe_RetorneDados(id, d) && StatusDFe::final(d.STATUS)) break;
        if (espera.elapsed() > qint64(limiteSegundos) * 1000) {
            r.resp = QStringLiteral("A nota fiscal não foi emitida no tempo limite. Consulte a fila de documentos.");
            return r;
        }
        AguardeMilissegundos(500);
    }
    if (!emitidaNFSubstituicao(d.STATUS)) {
        r.resp = QStringLiteral("Nota fiscal NÃO emitida: ") + DFe_StatusDescricao(d.STATUS) +
                 (d.MENSAGEM_ERRO.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + d.MENSAGEM_ERRO.trimmed());
        return r;
    }
    return respostaEmitidaNF(d, arquivoRequisicao, QStringLiteral("Nota fiscal eletrônica %1 emitida.").arg(d.NUMERONF));
}
