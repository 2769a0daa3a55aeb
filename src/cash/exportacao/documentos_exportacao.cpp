#include "cash/exportacao/documentos_exportacao.h"

#include "cash/bd_caixa.h"
#include "cash/leitura_chaves.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/servicos_caixa.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/codec.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/frmsql.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"

#include <QIODevice>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool cupomDenegado(const RegCupom& c) {
    const int64_t numero = c.leia<"OUTROS_DADOS_ADICIONAIS">().parteInteira();
    return numero >= 10000000000000LL && numero < 20000000000000LL;
}

bool cupomSAT(const RegCupom& c) { return c.leia<"NUMERO_CCF">() == SentinelaCCF::SAT; }
bool cupomSerieD(const RegCupom& c) { return c.leia<"NUMERO_CCF">() == SentinelaCCF::SerieD; }
bool cupomComDFe(const RegCupom& c) {
    const int32_t ccf = c.leia<"NUMERO_CCF">();
    return ccf == SentinelaCCF::NFCe || ccf == SentinelaCCF::NFe || ccf == SentinelaCCF::SAT ||
           ccf == SentinelaCCF::TransposicaoEstoque;
}

QString codigoClienteExportacao(int32_t codigo) {
    return codigo >= 0 || codigo == -1000 ? QString::number(codigo) : QStringLiteral("00000");
}

QString placaExportacao(const QString& p) { return p.startsWith(QLatin1Char(' ')) ? QString() : p; }

QString dataDepositoLimpa(const QString& data) {
    return RemovaCaracteres(QStringLiteral("\r\n\f\b\t"), data);
}

void escrevaXMLExportacao(QIODevice* xml, const DadosDFeExportacao& dfe) {
    if (!xml || dfe.chaveAcesso.trimmed().isEmpty()) return;
    const QByteArray chave = Codec::paraWin1252(dfe.chaveAcesso);
    xml->write(">[" + chave + "]" + dfe.xmlPedido + "\r\n");
    xml->write("<[" + chave + "]" + dfe.xmlRetorno + "\r\n");
}

QString linhaItemExportacao(const RegCupom& c, RegCupomProduto item) {
    if (item.leia<"CANCELADO">()) item.grave<"AUTOMACAO_DATA">(-999);
    const bool cancelado = item.leia<"CANCELADO">() || c.leia<"CANCELADO">();
    const int tipo = item.leia<"TIPOITEM">();
    QString codigo;
    if (tipo == 1)
        codigo = IntToStrZeros(3, item.leia<"BICO_CODPEMU">());
    else
        codigo = IntToStrZeros(tipo == 2 ? 3 : 6, item.leia<"PRODUTO_CODPEMU">());
    LinhaExportacao l(QStringLiteral("02"));
    l << IntToStrZeros(8, c.leia<"NUMERO_COO">()) << QString::number(tipo) << codigo
      << FormateValorExportacao(3, item.leia<"QUANTIDADE">()) << FormateValorExportacao(3, item.leia<"PRECO_VENDA">())
      << FormateValorExportacao(2, item.leia<"TOTAL">()) << ValorToTextoLargura(13, item.leia<"PRODUTO_CODBARRAS">())
      << FormateValorExportacao(3, item.leia<"AUTOMACAO_QDE">()) << ValorToTexto(item.leia<"DESCACRES_ITEM">())
      << item.leia<"AUTOMACAO_DATA">() << item.leia<"AUTOMACAO_HORA">() << ValorToTexto(item.leia<"ALIQUOTA_ICMS">())
      << (item.leia<"ICMSST">() ? QStringLiteral("X") : QStringLiteral(" "))
      << (cancelado ? QStringLiteral("C") : QStringLiteral("N")) << QString::number(item.leia<"VENDEDOR_CODPEMU">())
      << ValorToTexto3Dec(item.leia<"AUTOMACAO_ENC">());
    return l.assinada();
}

}  // namespace

int32_t CadastrosExportacao::codigoVendedor(int32_t indice) {
    const auto lido = vendedores_.constFind(indice);
    if (lido != vendedores_.cend()) return *lido;
    FuncionarioCaixa f;
    const int32_t codigo = cadastrosCaixa().funcionarioPorIndice(indice, f) ? f.CodigoPemu : 0;
    vendedores_.insert(indice, codigo);
    return codigo;
}

const CadastrosExportacao::Forma& CadastrosExportacao::forma(int32_t indice) {
    auto lida = formas_.find(indice);
    if (lida == formas_.end()) {
        Forma f;
        RegFormaPagamento r;
        if (ReturnFormaPagamento_ByIndex(indice, r)) {
            f.codigo = r.leia<"CODIGOPEMU">();
            f.descricao = r.leia<"DESCRICAO">();
        }
        lida = formas_.insert(indice, f);
    }
    return *lida;
}

int32_t CadastrosExportacao::codigoForma(int32_t indice) { return forma(indice).codigo; }
QString CadastrosExportacao::descricaoForma(int32_t indice) { return forma(indice).descricao; }

QString ContextoDocumentosExportacao::tomeDadosCartao(const QString& chave) {
    if (!cartoesIndexados_) {
        for (qsizetype i = 0; i < chavesCartao.size() && i < dadosCartao.size(); ++i)
            posicoesCartao_[chavesCartao[i]] << i;
        cartoesIndexados_ = true;
    }
    const auto posicoes = posicoesCartao_.find(chave);
    if (posicoes == posicoesCartao_.end() || posicoes->isEmpty()) return {};
    return dadosCartao.value(posicoes->takeFirst());
}

bool LeiaDFeDocumento(const RegCupom& cupom, DadosDFeExportacao& dfe) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    const QString colunas = QStringLiteral("INDEXFIELD, INDEXFIELD_DFE_CANCELAMENTO, MODELO, STATUS, TP_EMIS, "
                                           "CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, XML_PEDIDO, XML_RETORNO");
    if (TfrmSQL::DFeDoCupom(cupom.chave(), colunas, *q) <= 0) return false;
    dfe.indexField = q->campo(QStringLiteral("INDEXFIELD")).texto();
    dfe.chaveAcesso = q->campo(QStringLiteral("CHAVE_ACESSO")).texto();
    dfe.protocolo = q->campo(QStringLiteral("PROTOCOLO_AUTORIZACAO")).texto();
    dfe.tipoEmissao = q->campo(QStringLiteral("TP_EMIS")).texto();
    dfe.xmlPedido = q->campo(QStringLiteral("XML_PEDIDO")).bytes();
    dfe.xmlRetorno = q->campo(QStringLiteral("XML_RETORNO")).bytes();
    const int modelo = q->campo(QStringLiteral("MODELO")).inteiro();
    if ((modelo == 59 || modelo == 599) && q->campo(QStringLiteral("STATUS")).inteiro() == 1009) {
        // A cancelled SAT document goes out under its cancelling document.
        ConsultaCaixa c;
        if (c.crie()) {
            c.prepare(QStringLiteral("SELECT CHAVE_ACESSO, INDEXFIELD, PROTOCOLO_AUTORIZACAO FROM DFE_MAIN "
                                     "WHERE INDEXFIELD_DFE_CANCELAMENTO=:D"),
                      {{"D", dfe.indexField.toInt()}});
            if (BD().FB_OpenQuery(*c) && !c->eof()) {
                dfe.chaveAcesso = c->campo(QStringLiteral("CHAVE_ACESSO")).texto();
                dfe.indexField = c->campo(QStringLiteral("INDEXFIELD")).texto();
                dfe.protocolo = c->campo(QStringLiteral("PROTOCOLO_AUTORIZACAO")).texto();
            }
        }
    }
    return true;
}

void AdicioneDocumentoExportacao(const DocumentoExportacao& documento, const QString& tipoFila,
                                 ContextoDocumentosExportacao& contexto, QStringList& linhas) {
    const RegCupom& c = documento.cabecalho;
    const bool fila = !tipoFila.isEmpty();
    const bool cancelado = c.leia<"CANCELADO">() || tipoFila == QLatin1String("C");
    QString status = tipoFila;
    if (!fila) status = c.leia<"CANCELADO">() ? QStringLiteral("C") : cupomDenegado(c) ? QStringLiteral("D") : QStringLiteral("N");

    LinhaExportacao l(QStringLiteral("01"));
    l << status;
    if (fila)
        l << documento.dfe.numeroNF;
    else
        l << IntToStrZeros(8, c.leia<"NUMERO_COO">());
    l << codigoClienteExportacao(c.leia<"CLIENTE_CODPEMU">()) << placaExportacao(c.leia<"PLACA">()) << IntToStrZeros(8, c.leia<"ODOMETRO">());
    if (fila)
        l << QString::number(c.leia<"CLIENTE_CODPEMU">());
    else
        l << QString::number(contexto.cadastros.codigoVendedor(c.leia<"VENDEDOR_COD">()));
    l << FormateValorExportacao(2, c.leia<"TOTAL">());
    for (int i = 0; i < 5; ++i) {
        const int32_t forma = i < 4 ? c.leia<"FORMAPG_COD">(i) : 0;
        if (forma <= 0) {
            l << "0000" << "0.00" << "00/00/0000";
            continue;
        }
        // A queue reader already gives the form's code to write.
        const int32_t codigo = fila ? forma : contexto.cadastros.codigoForma(forma);
        QString deposito = dataDepositoLimpa(c.leia<"DATA_DEPOSITO">(i));
        if (fila) {
            deposito = deposito.left(10);
            if (!DataValida(deposito)) deposito = QStringLiteral("00/00/0000");
        } else if (!DataValida(deposito)) {
            MostreErro(QString::fromUtf8("ATENÇÃO - CUPOM ") + QString::number(c.leia<"NUMERO_COO">()) +
                       QStringLiteral("\r\r") +
                       QString::fromUtf8("Registro da data de depósito da forma de pagamento \"") +
                       contexto.cadastros.descricaoForma(forma) +
                       QString::fromUtf8("\" com conteúdo inválido! Será atribuida data de ") +
                       contexto.dataFechamento + QStringLiteral(" para o lançamento de R$ ") +
                       ValorToTextoMilhar(2, c.leia<"VALOR">(i)) + QStringLiteral("."));
            deposito = contexto.dataFechamento;
        }
        l << IntToStrZeros(4, codigo) << FormateValorExportacao(2, c.leia<"VALOR">(i)) << deposito;
    }
    const Valor descacres = c.leia<"DESCACRES">();
    l << (descacres < Valor() ? FormateValorExportacao(2, -descacres) : QStringLiteral("0.00"))
      << (descacres > Valor() ? FormateValorExportacao(2, descacres) : QStringLiteral("0.00"));
    l << c.leia<"IDCOPIA">() << DataToDiaSerial(c.leia<"DATA">()) << HoraToMinutosComSinal(c.leia<"HORA">())
      << c.chave() << ValorToInteiro(c.leia<"OPERADOR_CODPEMU">()) << TextoToInteiro(c.leia<"DATA_MOVIMENTO">())
      << TextoToInteiro(c.leia<"NUMERO_REDUCAO">()) << c.leia<"ASSOCIADO_COD">()
      << ValorToTextoLivre(c.leia<"FROTA_COD_TRANSACAO">()) << (cupomSerieD(c) ? "D" : "C") << c.leia<"NUMERO_GNF">()
      << (cupomSerieD(c) ? QString() : QString::number(c.leia<"NUMERO_CCF">()));

    // Card data of the slots in use, each text used once.
    QString cartoes[4];
    for (int i = 0; !fila && i < 4 && c.leia<"FORMAPG_COD">(i) >= 1; ++i) {
        const QChar fe(SeparadorExportacao);
        const QString chave = fe + QString::number(c.chave()) + fe + fe + QString::number(i + 1) + fe;
        cartoes[i] = contexto.tomeDadosCartao(chave);
    }
    for (const QString& cartao : cartoes) l << cartao;
    l << ValorToTextoLivre(c.leia<"NUMERO_SERIED">());

    DadosDFeExportacao dfe;
    bool temDFe = documento.temDFe;
    if (temDFe)
        dfe = documento.dfe;
    else if (!fila && cupomComDFe(c))
        temDFe = LeiaDFeDocumento(c, dfe);
    const bool sat = cupomSAT(c);
    l << dfe.chaveAcesso << dfe.indexField << dfe.protocolo << (sat ? QString() : dfe.tipoEmissao)
      << (sat ? c.leia<"NUMERO_SERIE_ECF">() : QString()) << c.leia<"CPFCNPJ">() << TireEspacos(c.leia<"CLIENTE_NOME">());
    if (fila)
        l << "" << "" << "" << "" << "" << "" << "T";
    else
        l << "0" << "0" << "0" << "0" << "0" << "0" << "F";
    if (temDFe) escrevaXMLExportacao(contexto.xml, dfe);
    linhas << AssineLinhaExportacao(RemovaCaracteres(QStringLiteral("\f\b"), l.texto()));

    for (RegCupomProduto item : documento.itens) {
        RegCupom cabecalho = c;
        cabecalho.grave<"CANCELADO">(cancelado);
        linhas << linhaItemExportacao(cabecalho, item);
    }
}

bool DocumentosTurnoArquivo(int32_t turno, const QStringList& chavesLancamentos, int32_t diaAbertura,
                            int32_t diaFechamento, QList<DocumentoExportacao>& documentos) {
    const EstadoMain& e = frmMain();
    documentos.clear();
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto cupons = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho,
                                       ModoAbertura::Leitura, &falha);
    // Without the file a shift has no documents, unless its entries name some.
    if (!cupons) return falha == FalhaAbertura::Ausente && chavesLancamentos.isEmpty();
    // Documents never entered on the shift are found by their dates.
    const int32_t fim = diaFechamento + 10;
    std::vector<int32_t> datados;
    falha = FalhaAbertura::Nenhuma;
    auto idx = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.IDX")), RegCupomIDX::Tamanho,
                                    ModoAbertura::Leitura, &falha);
    if (!idx && falha != FalhaAbertura::Ausente) return false;
    if (idx && !PercorraFaixaChaves(*idx, diaAbertura, fim, [&datados](const char* r) {
            datados.push_back(RegCupomIDX::deBytes(QByteArrayView(r, RegCupomIDX::Tamanho)).leia<"INDEXFIELD">());
            return false;
        }))
        return false;
    // Every header named by an entry or by a date, read once in key order.
    std::vector<int32_t> procuradas = datados;
    for (const QString& chave : chavesLancamentos) procuradas.push_back(chave.toInt());
    std::sort(procuradas.begin(), procuradas.end());
    procuradas.erase(std::unique(procuradas.begin(), procuradas.end()), procuradas.end());
    QHash<int32_t, RegCupom> cabecalhos;
    cabecalhos.reserve(qsizetype(procuradas.size()));
    if (!LeiaRegistrosDasChaves(*cupons, procuradas, [&cabecalhos](int32_t chave, const char* r) {
            if (!cabecalhos.contains(chave))
                cabecalhos.insert(chave, RegCupom::deBytes(QByteArrayView(r, RegCupom::Tamanho)));
        }))
        return false;
    const auto doTurno = [&](int32_t chave) {
        const auto c = cabecalhos.constFind(chave);
        return c != cabecalhos.cend() && c->leia<"COD_CAIXA">() == turno;
    };
    QStringList chaves = chavesLancamentos;
    for (const int32_t chave : datados)
        if (doTurno(chave)) chaves << QString::number(chave);
    chaves.removeDuplicates();
    std::sort(chaves.begin(), chaves.end());
    std::vector<int32_t> escritas;
    for (const QString& chave : chaves)
        if (doTurno(chave.toInt())) escritas.push_back(chave.toInt());
    std::sort(escritas.begin(), escritas.end());
    QHash<int32_t, QList<RegCupomProduto>> itens;
    falha = FalhaAbertura::Nenhuma;
    auto arquivoItens = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")),
                                             RegCupomProduto::Tamanho, ModoAbertura::Leitura, &falha);
    // Documents without the items' file are not a shift without items.
    if (!arquivoItens && (falha != FalhaAbertura::Ausente || !escritas.empty())) return false;
    if (arquivoItens && !LeiaRegistrosDasChaves(*arquivoItens, escritas, [&itens](int32_t chave, const char* r) {
            QList<RegCupomProduto>& doCupom = itens[chave];
            if (doCupom.isEmpty()) doCupom.reserve(8);
            doCupom << RegCupomProduto::deBytes(QByteArrayView(r, RegCupomProduto::Tamanho));
        }))
        return false;
    documentos.reserve(qsizetype(escritas.size()));
    for (const QString& chave : chaves) {
        const int32_t k = chave.toInt();
        if (!doTurno(k)) continue;
        DocumentoExportacao d;
        d.cabecalho = cabecalhos.value(k);
        d.itens = itens.value(k);
        documentos << std::move(d);
    }
    return true;
}
