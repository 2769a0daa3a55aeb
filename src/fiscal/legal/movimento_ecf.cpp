#include "fiscal/legal/movimento_ecf.h"

#include "fiscal/legal/documentos_periodo.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_cupom.h"
#include "fiscal/legal/campos_paf.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "printers/assinatura_ead.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

// The running MF adicional letter and user number of R02 to R07.
struct Correntes {
    QString mf, usuario;
};

struct Linha {
    int32_t dia = 0;
    int32_t coo = 0;
    QString texto;
};

QString modeloMarcado(const QString& modelo, bool falhou) {
    return falhou && modelo.size() < 20 ? modelo.leftJustified(20, '?') : modelo;
}

// Register numbers given to rate codes the printer's list lacks, kept for the run.
QStringList& codigosExtras() {
    static QStringList c;
    return c;
}

// "T18,00" or "T1800" as the printer list holds it, reduced to "T1800".
QString codigoNormalizado(const QString& c) {
    if (c.isEmpty()) return {};
    return c.left(1).toUpper() + ReturnSoDigitos(c.mid(1)).rightJustified(4, '0');
}

QString taxaQuatroDigitos(Valor taxa) { return FormateCampoNumerico(2, 4, taxa); }

QString codigoItem(const RegCupomProduto& i) {
    const Valor aliquota = i.leia<"ALIQUOTA_ICMS">();
    const int tipo = i.leia<"TIPOITEM">();
    if ((tipo == 0 || tipo == 1) && aliquota > Valor() && aliquota < Valor::deInteiro(900))
        return FormateTotalizadorParcial(QStringLiteral("T") + taxaQuatroDigitos(aliquota));
    QString r;
    if (tipo == 2 && aliquota > Valor()) r = FormateTotalizadorParcial(QStringLiteral("S") + taxaQuatroDigitos(aliquota));
    if ((tipo == 0 || tipo == 1) && i.leia<"ICMSST">() && aliquota <= Valor()) r = QStringLiteral("F1");
    if (aliquota == Valor::deInteiro(999)) r = QStringLiteral("I1");
    if (aliquota == Valor::deInteiro(998)) r = QStringLiteral("N1");
    return r;
}

QString codigoTotalizadorZ(const QString& totalizador) {
    const Valor taxa = TextoToValor(totalizador);
    if (taxa > Valor()) return FormateTotalizadorParcial(QStringLiteral("T") + taxaQuatroDigitos(taxa));
    const QString t = totalizador.trimmed().left(5);
    if (t == QLatin1String("ISS")) return FormateTotalizadorParcial(QStringLiteral("S0000"));
    if (t == QLatin1String("F")) return QStringLiteral("F1");
    if (t == QLatin1String("I")) return QStringLiteral("I1");
    if (t == QLatin1String("N")) return QStringLiteral("N1");
    if (t == QLatin1String("CANC")) return QStringLiteral("Can-T");
    if (t == QLatin1String("DESC")) return QStringLiteral("DT");
    if (t == QLatin1String("ACRE")) return QStringLiteral("AT");
    return {};
}

QString unidade(int u) {
    switch (u) {
    case 0: return QStringLiteral("UN");
    case 1: return QStringLiteral("L");
    case 2: return QStringLiteral("KG");
    case 3: return QStringLiteral("M3");
    default: return {};
    }
}

bool documentoNaoECF(int32_t ccf) { return ccf == -9 || ccf == -10 || ccf == -55; }
bool cupomECF(int32_t ccf) { return !documentoNaoECF(ccf) && ccf != -65 && ccf != -900000; }

class Construtor {
public:
    Construtor(int32_t ecf, const QString& modelo, const Correntes& inicio) : ecf_(ecf), modelo_(modelo), c_(inicio) {}

    void registro(LinhaPAF& l, QVector<Linha>& destino, int32_t dia, int32_t coo) {
        if (falha_.isEmpty() && !l.falha().isEmpty()) falha_ = l.falha();
        destino.append({dia, coo, l.texto()});
    }

    // R04, R05 and R07 of a coupon; zpass tells which pass makes them.
    void cupom(const RegCupom& cupom, bool zpass, bool naoECF) {
        const bool falhou = !Cupom_VerifiqueIntegridade(cupom);
        const QString modelo = naoECF ? QString() : modelo_;
        const bool cancelado = cupom.leia<"CANCELADO">();
        const bool semPagamento = cancelado && cupom.leia<"FORMAPG_COD">(0) <= 0;
        const Valor total = semPagamento ? Valor() : cupom.leia<"TOTAL">();
        const Valor da = semPagamento ? Valor() : cupom.leia<"DESCACRES">();
        const int32_t dia = DataToDiaSerial(cupom.leia<"DATA">());
        const int32_t coo = naoECF ? 0 : cupom.leia<"NUMERO_COO">();
        const int32_t ccf = naoECF ? cupom.leia<"NUMERO_COO">() : cupom.leia<"NUMERO_CCF">();
        const QString serie = naoECF ? QString() : cupom.leia<"NUMERO_SERIE_ECF">();
        if (naoECF) c_ = {QStringLiteral(" "), QStringLiteral("0")};
        LinhaPAF r04(QStringLiteral("R04"));
        r04.a(serie, 20).a(c_.mf, 1).a(modeloMarcado(modelo, falhou), 20).n(TextoToInteiro(c_.usuario), 2).n(ccf, 6).n(coo, 6)
            .dt(cupom.leia<"DATA">()).v(2, 14, total - da).v(2, 13, da < Valor() ? -da : Valor())
            .a(da < Valor() ? QStringLiteral("V") : QString(), 1).v(2, 13, da > Valor() ? da : Valor())
            .a(da > Valor() ? QStringLiteral("V") : QString(), 1).v(2, 14, total).a(cancelado ? QStringLiteral("S") : QStringLiteral("N"), 1)
            .n(0, 13).a(da < Valor() ? QStringLiteral("D") : da > Valor() ? QStringLiteral("A") : QString(), 1)
            .a(cupom.leia<"CLIENTE_NOME">(), 40).c(cupom.leia<"CPFCNPJ">());
        registro(r04, r04_, dia, coo);
        QVector<RegCupomProduto> itens;
        if (!cancelado && !leitor_.itens(cupom.chave(), itens)) fonte(ArquivoCupomProdutosDAT());
        if (!cancelado) {
            for (const RegCupomProduto& item : itens) {
                if (!zpass) c_.mf = QStringLiteral(" ");
                const bool itemFalhou = falhou || !CupomProduto_VerifiqueIntegridade(item);
                const Valor dai = item.leia<"DESCACRES_ITEM">();
                const bool itemCancelado = item.leia<"CANCELADO">() && item.leia<"CANCELADO_ANDAMENTO">() == 1;
                const bool producao = deProducao(item.leia<"PRODUTO_COD">());
                QString serieItem = naoECF ? QString() : item.leia<"NUMERO_SERIE_ECF">();
                if (!naoECF && serieItem.trimmed().isEmpty()) serieItem = serie;
                LinhaPAF r05(QStringLiteral("R05"));
                r05.a(serieItem, 20).a(c_.mf, 1).a(modeloMarcado(modelo, itemFalhou), 20).n(TextoToInteiro(c_.usuario), 2)
                    .n(coo, 6).n(ccf, 6).n(item.leia<"NUMERO_ITEM">(), 3)
                    .a(ValorToTextoLivre(item.leia<"PRODUTO_CODBARRAS">()), 14).a(item.leia<"PRODUTO_DESC">(), 100)
                    .v(3, 7, item.leia<"QUANTIDADE">()).a(unidade(item.leia<"PRODUTO_UNMEDIDA">()), 3)
                    .v(3, 8, item.leia<"PRECO_VENDA">() - dai).v(2, 8, dai < Valor() ? -dai : Valor())
                    .v(2, 8, dai > Valor() ? dai : Valor()).v(2, 14, item.leia<"TOTAL">()).a(codigoItem(item), 7)
                    .a(itemCancelado ? QStringLiteral("S") : QStringLiteral("N"), 1).n(0, 7).n(0, 13)
                    .v(2, 13, itemCancelado && dai > Valor() ? dai : Valor()).a(QStringLiteral("T"), 1)
                    .a(producao ? QStringLiteral("P") : QStringLiteral("T"), 1).a(QStringLiteral("3"), 1).a(QStringLiteral("3"), 1);
                registro(r05, r05_, dia, coo);
            }
        }
        const bool pagamentos = zpass ? !semPagamento : (!naoECF && !cancelado);
        if (!pagamentos) return;
        for (int i = 0; i < 4; ++i) {
            const int32_t forma = cupom.leia<"FORMAPG_COD">(i);
            const Valor valor = cupom.leia<"VALOR">(i);
            if (forma <= 0 || valor <= Valor()) continue;
            RegFormaPagamento f;
            const QString nome = ReturnFormaPagamento_ByIndex(forma, f)
                                     ? f.leia<"DESCRICAOFISCAL">()
                                     : QStringLiteral("PGTO BD ") + QString::number(forma) + QStringLiteral(" N/D");
            LinhaPAF r07(QStringLiteral("R07"));
            r07.a(serie, 20).a(c_.mf, 1).a(modeloMarcado(modelo, falhou), 20).n(TextoToInteiro(c_.usuario), 2).n(coo, 6)
                .n(ccf, 6).n(cupom.leia<"NUMERO_GNF">(), 6).a(nome, 15).v(2, 13, valor)
                .a(cancelado ? QStringLiteral("S") : QStringLiteral("N"), 1).v(2, 13, cancelado ? valor : Valor());
            registro(r07, r07_, dia, coo);
        }
    }

    void reducao(const RegReducaoZ& z) {
        const QString serie = z.leia<"NUMEROSERIEECF">();
        const int32_t mf = z.leia<"MFADICIONAL">();
        if (mf > 0) c_.mf = QString(QChar(mf));
        else {
            const QString sb = LeiaChaveSB(serie, QStringLiteral("SWB.MFADICIONAL="));
            c_.mf = sb.trimmed().isEmpty() ? QStringLiteral(" ") : sb;
        }
        const int32_t usuario = z.leia<"NUMEROUSUARIO">();
        if (usuario >= 1 && usuario <= 9) c_.usuario = QString::number(usuario);
        else {
            const int32_t sb = TextoToInteiro(LeiaChaveSB(serie, QStringLiteral("SWB.NUMEROUSUARIO=")));
            c_.usuario = sb > 0 ? QString::number(sb) : QStringLiteral("1");
        }
        const bool falhou = !ReducaoZ_VerifiqueIntegridade(z);
        LinhaPAF r02(QStringLiteral("R02"));
        r02.a(serie, 20).a(c_.mf, 1).a(modeloMarcado(modelo_, falhou), 20).n(TextoToInteiro(c_.usuario), 2)
            .n(z.leia<"REDUCOES">(), 6).n(z.leia<"COOREDUCAOZ">(), 6).n(z.leia<"REINICIOS">(), 6).d(z.leia<"DATA">())
            .d(z.leia<"DTEMISSAOREDUCAOZ">()).h(z.leia<"HREMISSAOREDUCAOZ">()).v(2, 14, z.leia<"VENDABRUTA">())
            .a(QStringLiteral("N"), 1);
        registro(r02, r0203_, z.leia<"DATA">(), 0);
        for (const RegReducaoZAliquota& t : ReturnAliquotasZ(z.chave())) {
            const QString codigo = codigoTotalizadorZ(t.leia<"TOTALIZADOR">());
            if (codigo.isEmpty() || t.leia<"VALOR">() <= Valor()) continue;
            LinhaPAF r03(QStringLiteral("R03"));
            r03.a(serie, 20).a(c_.mf, 1).a(modeloMarcado(modelo_, falhou || !ReducaoZAliquota_VerifiqueIntegridade(t)), 20)
                .n(TextoToInteiro(c_.usuario), 2).n(z.leia<"REDUCOES">(), 6).a(codigo, 7).v(2, 13, t.leia<"VALOR">());
            registro(r03, r0203_, z.leia<"DATA">(), 0);
        }
    }

    // Whether the product is made at the station; a product found is asked once a run.
    bool deProducao(int32_t indice) {
        const auto it = producao_.constFind(indice);
        if (it != producao_.constEnd()) return *it;
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(indice, p)) return false;
        return *producao_.insert(indice, p.leia<"TIPODEPRODUTO">() == 2);
    }

    // A source that could not be read whole: the file is refused, naming it.
    void fonte(const QString& arquivo) {
        if (falhaFonte_.isEmpty()) falhaFonte_ = FalhaFonteMovimento(arquivo);
    }

    int32_t ecf_;
    QString modelo_;
    Correntes c_;
    QVector<Linha> r0203_, r04_, r05_, r07_;
    QString falha_, falhaFonte_;
    LeitorCupons leitor_;
    QHash<int32_t, bool> producao_;
};

// Every coupon the day index lists, read whole: false (the source named) when the index, the
// coupon file or a coupon it lists cannot be read.
bool leiaCupomListado(Construtor& c, const RegCupomDTM& e, RegCupom& cupom) {
    switch (c.leitor_.cupom(e.leia<"INDEXFIELD">(), cupom)) {
    case FimVarredura::Encontrado:
        return true;
    default:
        c.fonte(ArquivoCupomDAT());
        return false;
    }
}

void ordene(QVector<Linha>& l) {
    std::stable_sort(l.begin(), l.end(), [](const Linha& a, const Linha& b) {
        return a.dia != b.dia ? a.dia < b.dia : a.coo < b.coo;
    });
}

}  // namespace

IdentificacaoPAF IdentificacaoPrograma() {
    IdentificacaoPAF i;
    i.nomePrograma = QCoreApplication::applicationName().toUpper();
    i.versao = frmMain().VersaoSistema.left(10);
    if (QCoreApplication::instance()) i.md5Executavel = EstadoMain::MD5DoTexto(QCoreApplication::applicationFilePath());
    return i;
}

QString FalhaFonteMovimento(const QString& arquivo) {
    return QStringLiteral("o arquivo \"") + arquivo + QStringLiteral("\" não pôde ser lido por inteiro");
}

QString FormateTotalizadorParcial(const QString& codigo) {
    const QString c = codigoNormalizado(codigo);
    const QStringList& lista = frmMain().AliquotasECF;
    int posicao = 0;
    for (int i = 0; i < lista.size() && posicao == 0; ++i)
        if (codigoNormalizado(lista[i]) == c) posicao = i + 1;
    if (posicao == 0) {
        int extra = codigosExtras().indexOf(c);
        if (extra < 0) {
            codigosExtras() << c;
            extra = codigosExtras().size() - 1;
        }
        posicao = lista.size() + 1 + extra;
    }
    return (QString::number(posicao).rightJustified(2, '0') + c).leftJustified(7, ' ').left(7);
}

bool ReturnRegistroR01_R02_R03_R04_R05_R06_R07(int32_t de, int32_t ate, int32_t cupomIni, int32_t cupomFim, int32_t ecf,
                                               bool geracaoAutomatica, QStringList& linhas, QString* falha,
                                               const QString& serieEscolhida) {
    linhas.clear();
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Processando o movimento por ECF, aguarde..."));
    const QString serie = serieEscolhida.trimmed().isEmpty() ? m.NumeroSerieECF : serieEscolhida.trimmed();
    const auto sb = [&](const char* chave) { return LeiaChaveSB(serie, QString::fromLatin1(chave)); };
    const QString mf = sb("SWB.MFADICIONAL="), marca = sb("SWB.MARCAECF="), modelo = sb("SWB.MODELOECF="),
                  firmware = sb("SWB.VERSAOFIRMWARE="), dataSB = sb("SWB.DATASOFTWAREBASICO="),
                  horaSB = sb("SWB.HORASOFTWAREBASICO="), usuario = sb("SWB.NUMEROUSUARIO=");
    const IdentificacaoPAF id = IdentificacaoPrograma();
    QString falhas;
    LinhaPAF r01(QStringLiteral("R01"));
    r01.a(serie, 20).a(mf, 1).a(QStringLiteral("ECF-IF"), 7).a(marca, 20).a(modelo, 20).a(firmware, 10).dt(dataSB)
        .a(HoraValida(horaSB.left(5)) ? horaSB.left(5).remove(':') + QStringLiteral("00") : QStringLiteral("000000"), 6)
        .n(ecf, 3).c(m.CNPJ).a(m.InscricaoEstadual, 14).c(id.cnpjDesenvolvedor).a(id.ieDesenvolvedor, 14)
        .c(id.imDesenvolvedor).a(id.razaoDesenvolvedor, 40).a(id.nomePrograma, 40).a(id.versao, 10)
        .a(id.md5Executavel, 32).d(de).d(geracaoAutomatica ? de : ate).n(TextoToInteiro(ReturnSoDigitos(id.versaoER)), 4);
    if (!r01.falha().isEmpty()) falhas = r01.falha();

    Construtor c(ecf, modelo, {mf, usuario});
    // Z pass: the period's Z records of this ECF and the coupons of their days.
    QSet<int32_t> diasComZ;
    QVector<RegReducaoZ> reducoes;
    if (!LeiaReducoesZ(de, ate, ecf, reducoes)) c.fonte(ArquivoPDV(QStringLiteral("REDUCAOZ.DAT")));
    QVector<RegCupomDTM> movimentos;
    // The movement index from the period's first day, found by halving.
    bool semDTM = false;
    if (!LeiaPorDia<LayoutCupomDTM>(ArquivoCupomDTM(), de, ate + 1, movimentos, &semDTM) || semDTM) {
        movimentos.clear();
        c.fonte(ArquivoCupomDTM());
    }
    for (const RegReducaoZ& z : reducoes) {
        const int32_t dia = z.leia<"DATA">();
        diasComZ.insert(dia);
        if (!z.leia<"EXCLUIDO">()) c.reducao(z);
        for (const RegCupomDTM& e : movimentos) {
            if (e.leia<"DATA_MOVIMENTO">() != dia) continue;
            RegCupom cupom;
            if (!leiaCupomListado(c, e, cupom)) continue;
            if (!cupomECF(cupom.leia<"NUMERO_CCF">()) || cupom.leia<"IDCOPIA">() != ecf) continue;
            const int32_t coo = cupom.leia<"NUMERO_COO">();
            if (cupomIni > 0 && cupomFim > 0 && (coo < cupomIni || coo > cupomFim)) continue;
            c.cupom(cupom, true, false);
        }
    }
    // Second pass: the non-ECF documents of the period and the coupons of days without a Z.
    for (const RegCupomDTM& e : movimentos) {
        if (e.leia<"DATA_MOVIMENTO">() > ate) continue;
        RegCupom cupom;
        if (!leiaCupomListado(c, e, cupom) || cupom.leia<"IDCOPIA">() != ecf) continue;
        const int32_t ccf = cupom.leia<"NUMERO_CCF">();
        if (documentoNaoECF(ccf)) c.cupom(cupom, false, true);
        else if (cupomECF(ccf) && !diasComZ.contains(DataToDiaSerial(cupom.leia<"DATA">()))) c.cupom(cupom, false, false);
    }
    ordene(c.r04_);
    ordene(c.r05_);
    ordene(c.r07_);
    // R06: the other documents of the printer.
    QVector<Linha> r06;
    const QString documentos = ArquivoPDV(QStringLiteral("W6169153.DAT"));
    // The file is kept by the document's day, which is never much after its movement day: the
    // documents from 30 days before the period on are read, found by halving.
    QVector<RegDocumentoNaoFiscal> doPeriodo;
    bool semDocumentos = false;
    const bool documentosLidos =
        LeiaPorDia<LayoutDocumentoNaoFiscal>(documentos, SubtraiaDiasDiaSerial(de, 30), INT32_MAX, doPeriodo, &semDocumentos);
    for (const RegDocumentoNaoFiscal& d : std::as_const(doPeriodo)) {
        const int tipo = d.leia<"TIPO">();
        const int32_t movimento = d.leia<"DATA_MOVIMENTO">();
        if (d.leia<"DELETADO">() || movimento < de || movimento > ate || d.leia<"NUMERO_PDV">() != ecf ||
            (tipo != 3 && tipo != 4 && tipo != 6))
            continue;
        LinhaPAF l(QStringLiteral("R06"));
        l.a(d.leia<"NUMERO_SERIE_ECF">(), 20).a(mf, 1).a(modeloMarcado(modelo, !DocumentoNaoFiscal_VerifiqueIntegridade(d)), 20)
            .n(TextoToInteiro(usuario), 2).n(d.leia<"COO">(), 6).n(d.leia<"GNF">(), 6).n(d.leia<"GRG">(), 6).n(d.leia<"CDC">(), 4)
            .a(tipo == 3 ? QStringLiteral("CC") : tipo == 4 ? QStringLiteral("CN") : QStringLiteral("RG"), 2)
            .d(d.leia<"DATA">()).h(d.leia<"HORA">());
        if (falhas.isEmpty() && !l.falha().isEmpty()) falhas = l.falha();
        r06.append({d.leia<"DATA">(), d.leia<"COO">(), l.texto()});
    }
    // Every Z of the printer is one of its documents: a period with a Z and no documents file has
    // lost it; a station whose printer never made a document has none yet.
    if (!documentosLidos || (semDocumentos && (QFile::exists(documentos) || !reducoes.isEmpty()))) c.fonte(documentos);
    ordene(r06);
    if (!c.falhaFonte_.isEmpty()) falhas = c.falhaFonte_;
    if (falhas.isEmpty()) falhas = c.falha_;
    linhas << r01.texto();
    for (const QVector<Linha>* v : {&c.r0203_, &c.r04_, &c.r05_, &c.r07_, &r06})
        for (const Linha& l : *v) linhas << l.texto;
    m.ProcessandoFechar();
    if (falha) *falha = falhas;
    if (!falhas.isEmpty()) {
        linhas.clear();
        return false;
    }
    return true;
}

bool MonteNomeArquivo(const QString& serie, const QString& data, QString& nome) {
    nome.clear();
    if (!DataValida(data)) return false;
    const QString s = serie.trimmed();
    nome = s.right(14).leftJustified(14, ' ') + DataToDDMMAAAA(data) + QStringLiteral(".TXT");
    return true;
}

bool GereArquivoMovimento(int32_t de, int32_t ate, int32_t cupomIni, int32_t cupomFim, int32_t ecf, bool geracaoAutomatica,
                          QString* arquivo, const QString& serieEscolhida) {
    EstadoMain& m = frmMain();
    QStringList linhas;
    QString falha;
    const QString serie = serieEscolhida.trimmed().isEmpty() ? m.NumeroSerieECF : serieEscolhida.trimmed();
    if (!ReturnRegistroR01_R02_R03_R04_R05_R06_R07(de, ate, cupomIni, cupomFim, ecf, geracaoAutomatica, linhas, &falha,
                                                   serie)) {
        MostreErro(QStringLiteral("ERRO: o arquivo do Movimento por ECF não foi gerado: ") + falha + '.');
        return false;
    }
    QString nome;
    MonteNomeArquivo(serie, geracaoAutomatica ? ReturnDataAtual() : DiaSerialToData(de), nome);
    QDir().mkpath(m.PastaTemp);
    const QString caminhoArquivo = caminho(m.PastaTemp, nome);
    switch (GraveLinhasAssinadasEAD(caminhoArquivo, std::move(linhas))) {
    case FalhaArquivoAssinado::Nenhuma: break;
    case FalhaArquivoAssinado::Gravacao:
        MostreMensagem(QStringLiteral("Erro ao salvar em disco arquivo \"") + caminhoArquivo + QStringLiteral("\" com movimento de ") +
                       DiaSerialToData(de) + QStringLiteral(" até ") + DiaSerialToData(ate) +
                       QStringLiteral("!\rVerifique o espaço disponível em disco e tente novamente!"));
        return false;
    case FalhaArquivoAssinado::Assinatura:
        MostreInformacao(QStringLiteral("Erro ao gerar registro EAD de validação MD5 do arquivo magnético! Entre em contato com a "
                                        "Pemu Sistemas para maiores informações!"));
        return false;
    }
    if (arquivo) *arquivo = caminhoArquivo;
    return true;
}

MovimentoPorECF::MovimentoPorECF() {
    const QString nfo = caminho(frmMain().PastaPDV, QStringLiteral("MPE_ES.NFO"));
    const QString programa = comBarra(frmMain().PastaPrograma);
    pasta = QStringLiteral("C:\\");
    if (!QFile::exists(nfo)) {
        pasta = programa;
        return;
    }
    const QString linha = LeiaLinhaArquivo(nfo, 1).trimmed();
    if (!linha.isEmpty()) pasta = QDir(linha).exists() ? linha : programa;
}

void MovimentoPorECF::NumeroECFExit() {
    const int32_t n = TextoToInteiro(numeroECF);
    if (n <= 0) return;
    numeroECF = QString::number(n).rightJustified(3, '0');
    QStringList linhas;
    if (CarregueArquivoTexto(caminho(frmMain().PastaPDV, QStringLiteral("ECF_") + QString::number(n) + QStringLiteral(".ECF")),
                             linhas) &&
        !linhas.isEmpty()) {
        const QString ultima = linhas.last();
        numeroSerieECF = ultima.mid(ultima.indexOf('|') + 1).trimmed();
    } else {
        numeroSerieECF = frmMain().NumeroSerieECF.left(20);
    }
}

bool MovimentoPorECF::btnOkClick(int* gerados) {
    const int32_t ecf = TextoToInteiro(numeroECF);
    if (ecf == 0 || numeroSerieECF.trimmed().isEmpty()) {
        MostreInformacao(QStringLiteral("Informe o número do ECF."));
        return false;
    }
    if (!DataValida(de)) {
        MostreInformacao(QStringLiteral("Data do início do período inválida."));
        return false;
    }
    if (!DataValida(ate)) {
        MostreInformacao(QStringLiteral("Data do fim do período inválida."));
        return false;
    }
    if (!PeriodoValido(de, ate)) {
        MostreInformacao(QStringLiteral("Período inválido."));
        return false;
    }
    if (!QDir(pasta).exists()) {
        MostreInformacao(QString::fromUtf8("Caminho para gravação do arquivo magnético não existe."));
        return false;
    }
    pastaPeriodo_ = comBarra(comBarra(pasta) + DataToAAAAMMDD(de) + '_' + DataToAAAAMMDD(ate));
    QDir().mkpath(pastaPeriodo_);
    int n = 0;
    QVector<RegReducaoZ> reducoes;
    LeiaReducoesZ(DataToDiaSerial(de), DataToDiaSerial(ate), ecf, reducoes);
    QSet<int32_t> dias;
    for (const RegReducaoZ& z : reducoes) {
        const int32_t dia = z.leia<"DATA">();
        if (z.leia<"EXCLUIDO">() || dias.contains(dia)) continue;
        dias.insert(dia);
        QString arquivo;
        if (!GereArquivoMovimento(dia, SomeDiasDiaSerial(dia, 1), z.leia<"PRIMEIROCOO">(), z.leia<"ULTIMOCOO">(), ecf, false,
                                  &arquivo, numeroSerieECF))
            continue;
        ++n;
        const QString destino = pastaPeriodo_ + QFileInfo(arquivo).fileName();
        QFile::remove(destino);
        if (QFile::copy(arquivo, destino)) QFile::remove(arquivo);
    }
    if (n == 0)
        MostreInformacao(QStringLiteral("Nenhum arquivo gerado. Certifique-se de que existe movimento no ECF selecionado no "
                                        "período indicado.\rEm caso de dúvidas entre em contato com a Pemu Sistemas."));
    else if (n == 1)
        MostreInformacao(QStringLiteral("Um arquivo gerado em ") + pastaPeriodo_ + '.');
    else
        MostreInformacao(QString::number(n) + QStringLiteral(" arquivos gerados em ") + pastaPeriodo_ + '.');
    const QString nfo = caminho(frmMain().PastaPDV, QStringLiteral("MPE_ES.NFO"));
    QFile::remove(nfo);
    SaveFileFromStringList(nfo, {pasta});
    if (gerados) *gerados = n;
    return true;
}
