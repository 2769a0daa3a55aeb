#include "dfe/nfe/atendimento_nf_cupons.h"

#include "common/campos.h"
#include "common/desktop.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/ibge.h"
#include "common/lista_controle.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfce/gerador_nfce.h"
#include "dfe/nfe/danfe_nfe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>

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
    c.Emissao = relogio().agora();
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
    if (!NFe_CupomDaRequisicaoSubstituicao(linhas, cupom, erro) || !NFCe_GereXMLCupom(cupom, xml, chave, erro)) {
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
    if (d.STATUS != StatusDFe::Emitido && d.STATUS != StatusDFe::ContingenciaTransmitido) {
        r.resp = QStringLiteral("Nota fiscal NÃO emitida: ") + DFe_StatusDescricao(d.STATUS) +
                 (d.MENSAGEM_ERRO.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + d.MENSAGEM_ERRO.trimmed());
        return r;
    }
    r.atendida = true;
    r.resp = respostaSubstituicao({QStringLiteral("Nota fiscal eletrônica %1 emitida.").arg(d.NUMERONF),
                                   QString::number(d.NUMERONF), d.CHAVE_ACESSO});
    const QString pdf = arquivoRequisicao + QStringLiteral(".DANFE");
    QFile::remove(pdf);
    if (NFe_GereDANFEPDF(d.CHAVE_ACESSO, d.XML_RETORNO, pdf) && QFile::exists(pdf)) r.arquivo = pdf;
    return r;
}
