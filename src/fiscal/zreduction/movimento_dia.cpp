#include "fiscal/zreduction/movimento_dia.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/registros_ordenados.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

#include <memory>

namespace {

QString dataDe(int32_t dia) { return DiaSerialToData(dia); }

void adicione(QVector<LinhaTotalizadorZ>& linhas, const QString& codigo, Valor valor) {
    for (LinhaTotalizadorZ& l : linhas)
        if (l.codigo == codigo) {
            l.valor += valor;
            return;
        }
    linhas.append({codigo, valor});
}

int32_t segundosAgora() { return HorarioToSegundos(ReturnHoraAtual()); }
int32_t hoje() { return DataToDiaSerial(ReturnDataAtual()); }

// The processing window for the length of a registration.
struct JanelaProcessando {
    explicit JanelaProcessando(const QString& titulo) { frmMain().ProcessandoAbrir(titulo); }
    ~JanelaProcessando() { frmMain().ProcessandoFechar(); }
};

// The entries of CUPOM.DTM of a fiscal day (found by halving, then read forward).
QVector<RegCupomDTM> entradasDTMDoDia(ArquivoRegistros& dtm, int32_t dia) {
    QVector<RegCupomDTM> saida;
    const int64_t n = dtm.quantidade();
    if (n <= 0) return saida;
    int64_t lo = 0, hi = n;
    RegCupomDTM e;
    while (lo < hi) {
        const int64_t meio = lo + (hi - lo) / 2;
        if (!dtm.posicione(meio) || !dtm.leia(e.dados())) return saida;
        if (e.leia<"DATA_MOVIMENTO">() < dia) lo = meio + 1;
        else hi = meio;
    }
    if (!dtm.posicione(lo)) return saida;
    for (int64_t i = lo; i < n; ++i) {
        if (!dtm.leia(e.dados()) || e.leia<"DATA_MOVIMENTO">() != dia) break;
        saida.append(e);
    }
    return saida;
}

bool cupomDeImpressora(const RegCupom& c) {
    return !Cupom_IsSerieD(c) && !Cupom_IsNFeCF(c) && !Cupom_IsNFe(c) && !Cupom_IsNFCe(c) &&
           !Cupom_IsTransposicaoEstoque(c);
}

}  // namespace

void AnexeResumoDia(const RegReducaoZ& r, QStringList& resumo) {
    const auto milhar = [](Valor v) { return ValorToTextoMilhar(2, v); };
    resumo << QStringLiteral("MOVIMENTO DIA ") + dataDe(r.leia<"DATA">()) + QStringLiteral(" - REDUÇÃO Z NÚMERO ") +
                  QString::number(r.leia<"REDUCOES">()) + QStringLiteral(".")
           << QStringLiteral("  CUPOM FISCAL INICIAL : ") + QString::number(r.leia<"PRIMEIROCOO">())
           << QStringLiteral("  CUPOM FISCAL FINAL   : ") + QString::number(r.leia<"ULTIMOCOO">())
           << QStringLiteral("  GT INÍCIO DO DIA  R$ : ") + milhar(r.leia<"GTINICIAL">())
           << QStringLiteral("  VENDA BRUTA       R$ : ") + milhar(r.leia<"VENDABRUTA">())
           << QStringLiteral("  VENDA LÍQUIDA     R$ : ") + milhar(r.leia<"VENDALIQUIDA">())
           << QStringLiteral("  GT FINAL DO DIA   R$ : ") + milhar(r.leia<"GTFINAL">()) << QStringLiteral("  ");
}

QString LeiaChaveSB(const QString& numeroSerie, const QString& chave) {
    if (numeroSerie.trimmed().isEmpty()) return {};
    QStringList linhas;
    CarregueArquivoTexto(ArquivoPDV(numeroSerie.trimmed() + QStringLiteral(".SB")), linhas);
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed();
    return {};
}

QVector<LinhaTotalizadorZ> LinhasIniciaisZ() {
    QVector<LinhaTotalizadorZ> linhas;
    for (const char* c : {"CANC", "DESC", "ACRE", "ISS", "F", "I", "N"}) linhas.append({QString::fromLatin1(c), Valor()});
    return linhas;
}

void ApliqueTotaisZ(const TotaisCupons& totais, RegReducaoZ& r, QVector<LinhaTotalizadorZ>& linhas) {
    for (const Totalizador& t : totais.totais) {
        switch (t.codigo) {
        case CodigoTotalizador::Desconto: adicione(linhas, QStringLiteral("DESC"), t.valor); break;
        case CodigoTotalizador::Cancelamentos: adicione(linhas, QStringLiteral("CANC"), t.valor); break;
        case CodigoTotalizador::Acrescimo: adicione(linhas, QStringLiteral("ACRE"), t.valor); break;
        case CodigoTotalizador::NaoIncidencia: adicione(linhas, QStringLiteral("N"), t.valor); break;
        case CodigoTotalizador::Isento: adicione(linhas, QStringLiteral("I"), t.valor); break;
        case CodigoTotalizador::ICMSST: adicione(linhas, QStringLiteral("F"), t.valor); break;
        case CodigoTotalizador::ISSTotal: adicione(linhas, QStringLiteral("ISS"), t.valor); break;
        case CodigoTotalizador::ICMS: adicione(linhas, ValorToTexto(t.aliquota), t.valor); break;
        case CodigoTotalizador::VendaBruta: r.grave<"VENDABRUTA">(t.valor); break;
        case CodigoTotalizador::VendaLiquida: r.grave<"VENDALIQUIDA">(t.valor); break;
        case CodigoTotalizador::CuponsProcessados: r.grave<"CUPONSEMITIDOS">(ValorToInteiro(t.valor)); break;
        case CodigoTotalizador::CuponsCancelados: r.grave<"CUPONSCANCELADOS">(ValorToInteiro(t.valor)); break;
        default: break;
        }
    }
}

bool MonteMovimentoDoDia(const QString& data, int32_t primeiroCOO, int32_t horaEmissao, int32_t diaEmissao,
                         int32_t cooReducao, int32_t ecf, int32_t reinicios, int32_t reducoes, int32_t ultimoCOO,
                         Valor gtInicial, MovimentoDoDia& saida) {
    saida = {};
    saida.linhas = LinhasIniciaisZ();
    const int32_t dia = DataToDiaSerial(data);
    JanelaProcessando janela(QStringLiteral("Totalizando movimento do dia ") + data + QStringLiteral(", aguarde..."));
    int32_t pri = primeiroCOO, ult = ultimoCOO;
    QVector<CupomListado> cupons;
    if (ListeCuponsDoPeriodo(dia, SomeDiasDiaSerial(dia, 1), 0, ecf, pri, ult, false, cupons) != ResultadoListagem::Ok) {
        saida.falhaLeitura = true;
        return false;
    }
    TotaisCupons totais;
    const ResultadoTotalizacao t = TotalizeCupons(dia, pri, ult, cupons, ecf, totais);
    if (t != ResultadoTotalizacao::Ok) {
        saida.falhaLeitura = t == ResultadoTotalizacao::FalhaLeitura;
        return false;
    }
    RegReducaoZ& r = saida.registro;
    r.grave<"DATA">(dia);
    r.grave<"NUMEROECF">(ecf);
    const QString serie = ReturnNumeroSerieECF_ByDia(ecf, dia).left(20);
    r.grave<"NUMEROSERIEECF">(serie);
    r.grave<"NUMEROUSUARIO">(TextoToInteiro(LeiaChaveSB(serie, QStringLiteral("SWB.NUMEROUSUARIO="))));
    ApliqueTotaisZ(totais, r, saida.linhas);
    r.grave<"PRIMEIROCOO">(primeiroCOO);
    r.grave<"ULTIMOCOO">(ultimoCOO);
    r.grave<"REDUCOES">(reducoes);
    r.grave<"REINICIOS">(reinicios);
    r.grave<"GTINICIAL">(gtInicial);
    r.grave<"GTFINAL">(gtInicial + r.leia<"VENDABRUTA">());
    if (cooReducao > 0) {
        r.grave<"COOREDUCAOZ">(cooReducao);
        r.grave<"DTEMISSAOREDUCAOZ">(diaEmissao);
        r.grave<"HREMISSAOREDUCAOZ">(horaEmissao);
    } else {
        r.grave<"COOREDUCAOZ">(ultimoCOO);
        r.grave<"DTEMISSAOREDUCAOZ">(dia);
        r.grave<"HREMISSAOREDUCAOZ">(HoraFimDoDia);
    }
    return true;
}

int32_t GraveMovimentoDoDia(const QString& data, int32_t primeiroCOO, int32_t horaEmissao, int32_t diaEmissao,
                            int32_t cooReducao, int32_t ecf, int32_t reinicios, int32_t reducoes, int32_t ultimoCOO,
                            Valor gtInicial) {
    MovimentoDoDia m;
    if (!MonteMovimentoDoDia(data, primeiroCOO, horaEmissao, diaEmissao, cooReducao, ecf, reinicios, reducoes,
                             ultimoCOO, gtInicial, m))
        return 0;
    const int32_t chave = RegistreNovaReducaoZ(m.registro, m.linhas, true);
    return chave > 0 ? chave : 0;
}

bool ExisteReducaoZ(int32_t dia) { return ExisteReducaoZ_DataECF(dia, frmMain().NumeroPDV); }

int32_t RegistreMovimentoDoDia(int32_t dia, int32_t reducao, bool avisarDuplicado, int32_t cooReducao,
                               int32_t reinicios, Valor gtFinal) {
    EstadoMain& m = frmMain();
    const int32_t ecf = m.NumeroPDV;
    QVector<LinhaTotalizadorZ> linhas = LinhasIniciaisZ();
    JanelaProcessando janela(QStringLiteral("Totalizando movimento do dia ") + dataDe(dia) +
                             QStringLiteral(", aguarde..."));
    RegReducaoZ anterior;
    const bool haAnterior = ReturnUltimaReducaoZ_ByECF(anterior, ecf);
    if (!haAnterior) {
        anterior.grave<"REINICIOS">(1);
        if (reducao == 0) reducao = 1;
    }
    if (ExisteReducaoZ(dia)) {
        if (avisarDuplicado)
            MostreInformacao(QStringLiteral("(SINTEGRA) MOVIMENTO de ") + dataDe(dia) +
                             QStringLiteral(" JÁ lançado anteriormente!"));
        return 0;
    }
    int32_t primeiro = 0, ultimo = 0;
    QVector<CupomListado> cupons;
    if (ListeCuponsDoPeriodo(0, 0, dia, ecf, primeiro, ultimo, true, cupons) != ResultadoListagem::Ok) return 0;
    TotaisCupons totais;
    if (TotalizeCupons(dia, primeiro, ultimo, cupons, ecf, totais) != ResultadoTotalizacao::Ok) return 0;

    RegReducaoZ r;
    r.grave<"DATA">(dia);
    r.grave<"NUMEROECF">(ecf);
    r.grave<"NUMEROSERIEECF">(m.NumeroSerieECF.left(20));
    const QString mf = LeiaChaveSB(m.NumeroSerieECF, QStringLiteral("SWB.MFADICIONAL="));
    r.grave<"MFADICIONAL">(mf.isEmpty() ? 0 : int32_t(mf.at(0).unicode()));
    r.grave<"PRIMEIROCOO">(primeiro);
    r.grave<"ULTIMOCOO">(ultimo);
    r.grave<"REDUCOES">(reducao);
    r.grave<"REINICIOS">(reinicios >= 1 ? reinicios : anterior.leia<"REINICIOS">());
    r.grave<"COOREDUCAOZ">(cooReducao >= 1 ? cooReducao : ultimo + 1);
    r.grave<"DTEMISSAOREDUCAOZ">(hoje());
    r.grave<"HREMISSAOREDUCAOZ">(segundosAgora());
    ApliqueTotaisZ(totais, r, linhas);
    r.grave<"GTFINAL">(gtFinal);
    const Valor inicial = gtFinal - r.leia<"VENDABRUTA">();
    r.grave<"GTINICIAL">(inicial < Valor() ? Valor() : inicial);
    if (haAnterior && anterior.leia<"GTFINAL">() != r.leia<"GTINICIAL">())
        m.CaixaLog(0, QStringLiteral("Houve divergência de R$ ") +
                          ValorToTextoMilhar(2, r.leia<"GTINICIAL">() - anterior.leia<"GTFINAL">()) +
                          QStringLiteral(" no fechamento da Redução Z de ") + dataDe(dia) + QStringLiteral(" do ECF ") +
                          m.NumeroSerieECF + QStringLiteral(". Verifique o problema e corrija a divergência."));
    const int32_t chave = RegistreNovaReducaoZ(r, linhas, true);
    return chave > 0 ? chave : 0;
}

int RegistreReducaoZAutomatica(int maxDias) {
    EstadoMain& m = frmMain();
    if (QFile::exists(ArquivoDados(QStringLiteral("W61732232.SET")))) return 0;
    auto dtm = abraArquivoRegistros(ArquivoCupomDTM(), RegCupomDTM::Tamanho, ModoAbertura::Leitura);
    auto dat = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!dtm || !dat) return 0;
    QString dataUltima;
    int32_t cooUltima = 0;
    if (m.PortaECF != 0) {
        bool modo = false;
        Valor gt;
        int32_t mfd = 0;
        if (!ImpFiscal_ObtemDadosUltimaReducao(uint16_t(m.PortaECF), modo, gt, cooUltima, dataUltima, mfd)) {
            dataUltima.clear();
            cooUltima = 0;
        }
    }
    const int32_t diaUltimaReducao = DataValida(dataUltima) ? DataToDiaSerial(dataUltima) : 0;
    const int32_t movimento = estadoImpressoraFiscal().DataMovimentoECF > 0 ? estadoImpressoraFiscal().DataMovimentoECF : hoje();
    const int32_t limite = SubtraiaDiasDiaSerial(movimento, 365);
    const int32_t ecf = m.NumeroPDV;

    RegReducaoZ vizinho;
    if (!ReturnUltimaReducaoZ_ByECF(vizinho, ecf)) return 0;
    int registrados = 0;
    for (int32_t dia = SubtraiaDiasDiaSerial(vizinho.leia<"DATA">(), 1); dia > limite && registrados < maxDias;
         dia = SubtraiaDiasDiaSerial(dia, 1)) {
        QVector<RegReducaoZ> doDia;
        LeiaReducoesZ(dia, dia, ecf, doDia);
        if (!doDia.isEmpty()) {
            vizinho = doDia.last();
            continue;
        }
        int32_t reducao = 0;
        for (const RegCupomDTM& e : entradasDTMDoDia(*dtm, dia)) {
            RegCupom c;
            if (BusqueRegistroPorChave(*dat, e.leia<"INDEXFIELD">(), c) < 0 || c.chave() != e.leia<"INDEXFIELD">())
                continue;
            if (c.leia<"IDCOPIA">() != ecf || !cupomDeImpressora(c) ||
                c.leia<"DATA_MOVIMENTO">().trimmed().toInt() != dia)
                continue;
            reducao = c.leia<"NUMERO_REDUCAO">().trimmed().toInt();
            break;
        }
        if (reducao <= 0) continue;
        const bool ultimaDoECF = dia == diaUltimaReducao;
        const int32_t chave = RegistreMovimentoDoDia(dia, reducao, false, ultimaDoECF ? cooUltima : 0, 0,
                                                     vizinho.leia<"GTINICIAL">());
        RegReducaoZ novo;
        if (chave > 0 && ReturnReducaoZ_ByIndexField(novo, chave)) {
            vizinho = novo;
            ++registrados;
        }
    }
    return registrados;
}

void RegistreDiaReducaoZ(int32_t dia) {
    EstadoMain& m = frmMain();
    Valor gt;
    int32_t coo = 0;
    bool gtLido = true;
    if (m.PortaECF != 0) {
        bool modo = false;
        QString data;
        int32_t mfd = 0;
        if (!ImpFiscal_ObtemDadosUltimaReducao(uint16_t(m.PortaECF), modo, gt, coo, data, mfd)) coo = 0;
        // The models that keep no data of the last reduction answer them cleared: right after the
        // Z the printer's grand total is the Z's. A day recorded with a total the printer never
        // gave would pass for a real one.
        if (gt.zero()) {
            if (const uint16_t r = ImpFiscal_LeGrandeTotal(uint16_t(m.PortaECF), gt)) {
                m.CaixaLog(0, QStringLiteral("ERRO: dados da redução Z de ") + dataDe(dia) +
                                  QStringLiteral(" NÃO foram gerados: GT (grande total) do ECF não lido (erro ") +
                                  QString::number(r) + QStringLiteral(")."));
                gtLido = false;
            }
        }
    }
    if (gtLido) {
        const int32_t reducao = std::max(0, estadoCupom().NumeroReducaoECF - 1);
        const int32_t chave = RegistreMovimentoDoDia(dia, reducao, false, coo, 0, gt);
        m.CaixaLog(0, chave >= 1 ? QStringLiteral("Dados da redução Z de ") + dataDe(dia) + QStringLiteral(" gerados.")
                                 : QStringLiteral("ERRO: dados da redução Z de ") + dataDe(dia) +
                                       QStringLiteral(" NÃO foram gerados."));
    }
    RegistreReducaoZAutomatica(30);
    RegistreProximoCOO();
}

int GraveRegistroProximoCOO(const RegProximoCOO& r) {
    return GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169161.DAT")), r, true);
}

int RegistreProximoCOO() {
    const EstadoMain& m = frmMain();
    RegProximoCOO r;
    r.grave<"DATA">(hoje());
    r.grave<"NUMEROECF">(m.NumeroPDV);
    r.grave<"NUMEROSERIEECF">(m.NumeroSerieECF.left(50));
    r.grave<"PROXIMOCOO">(ReturnUltimoCOO_ByIdCopia(m.NumeroPDV) + 1);
    return GraveRegistroProximoCOO(r);
}

bool ReducaoZInicialAutomatica(int32_t ecf, RegReducaoZ& anterior) {
    if (ReturnUltimaReducaoZ_ByECF(anterior, ecf)) return true;
    MostreInformacao(QStringLiteral("ATENÇÃO\r\rNenhuma reduçao Z foi registrada até o momento! Faça MANUALMENTE "
                                    "o cadastro de pelo menos uma redução Z do ECF n.") +
                     QString::number(ecf) + QStringLiteral("."));
    return false;
}

void COOsDoDia(const QVector<CupomListado>& cupons, int32_t dia, int32_t& primeiro, int32_t& ultimo) {
    primeiro = ultimo = -1;
    for (const CupomListado& c : cupons) {
        if (c.coo <= 0 || c.dia != dia) continue;
        if (primeiro < 0) primeiro = c.coo;
        ultimo = c.coo;
    }
}

bool ProcesseMovimentosAutomaticos(int32_t diaFinal, int32_t ecf, QStringList& resumo,
                                   const std::function<void(int32_t, int)>& progresso) {
    RegReducaoZ anterior;
    if (!ReducaoZInicialAutomatica(ecf, anterior)) return false;
    int32_t reducao = anterior.leia<"REDUCOES">() + 1;
    const int32_t primeiro = SomeDiasDiaSerial(anterior.leia<"DATA">(), 1);
    const int dias = std::max(1, ReturnDiasEntreDatas(dataDe(primeiro), dataDe(diaFinal)) + 1);
    int feitos = 0;
    for (int32_t dia = primeiro; dia <= diaFinal; dia = SomeDiasDiaSerial(dia, 1), ++feitos) {
        if (progresso) progresso(dia, feitos * 100 / dias);
        RegReducaoZ ultimo;
        if (!ReturnUltimaReducaoZ_ByECF(ultimo, ecf)) break;
        // Only the day's own coupons make a day: one without any is passed over.
        int32_t pri = -1, ult = -1;
        QVector<CupomListado> cupons;
        if (ListeCuponsDoPeriodo(dia, dia, 0, ecf, pri, ult, false, cupons) != ResultadoListagem::Ok) {
            resumo << QStringLiteral("MOVIMENTO DIA ") + dataDe(dia) + QStringLiteral(" NÃO FOI PROCESSADO!")
                   << QStringLiteral("  ");
            continue;
        }
        int32_t primeiroCOO = -1, ultimoCOO = -1;
        COOsDoDia(cupons, dia, primeiroCOO, ultimoCOO);
        if (primeiroCOO < 1) continue;
        if (ultimo.leia<"DATA">() == SubtraiaDiasDiaSerial(dia, 1)) primeiroCOO = ultimo.leia<"ULTIMOCOO">() + 1;
        const int32_t chave = GraveMovimentoDoDia(dataDe(dia), primeiroCOO, 0, 0, 0, ecf, ultimo.leia<"REINICIOS">(),
                                                  reducao, ultimoCOO, ultimo.leia<"GTFINAL">());
        RegReducaoZ novo;
        if (chave > 0 && ReturnReducaoZ_ByIndexField(novo, chave)) {
            AnexeResumoDia(novo, resumo);
            ++reducao;
        } else {
            resumo << QStringLiteral("MOVIMENTO DIA ") + dataDe(dia) + QStringLiteral(" NÃO FOI PROCESSADO!")
                   << QStringLiteral("  ");
        }
    }
    if (progresso) progresso(diaFinal, 100);
    return true;
}

bool RecalculeMovimentoDoDia(const RegReducaoZ& armazenado, MovimentoDoDia& novo) {
    if (!MonteMovimentoDoDia(dataDe(armazenado.leia<"DATA">()), armazenado.leia<"PRIMEIROCOO">(),
                             armazenado.leia<"HREMISSAOREDUCAOZ">(), armazenado.leia<"DTEMISSAOREDUCAOZ">(),
                             armazenado.leia<"COOREDUCAOZ">(), armazenado.leia<"NUMEROECF">(),
                             armazenado.leia<"REINICIOS">(), armazenado.leia<"REDUCOES">(),
                             armazenado.leia<"ULTIMOCOO">(), armazenado.leia<"GTINICIAL">(), novo))
        return false;
    novo.registro.grave<"INDEXFIELD">(armazenado.chave());
    novo.registro.grave<"MFADICIONAL">(armazenado.leia<"MFADICIONAL">());
    return true;
}

// --- Coupons moved between ECF numbers ---------------------------------------------------------

namespace {

QString notaAlteracaoECF() { return ArquivoPDV(QStringLiteral("ALTERACAO_ECF.PND")); }

bool alterEECFCupons(int32_t diaInicial, int32_t diaFinal, int32_t ecfPara, int32_t ecfDe, int32_t cupomFim,
                     int32_t cupomIni) {
    auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura);
    if (!idx) return true;
    QVector<RegCupomIDX> entradas;
    const int64_t n = idx->quantidade();
    int64_t lo = 0, hi = n;
    RegCupomIDX e;
    while (lo < hi) {
        const int64_t meio = lo + (hi - lo) / 2;
        if (!idx->posicione(meio) || !idx->leia(e.dados())) return false;
        if (e.leia<"DIA">() < diaInicial) lo = meio + 1;
        else hi = meio;
    }
    if (!idx->posicione(lo)) return false;
    for (int64_t i = lo; i < n; ++i) {
        if (!idx->leia(e.dados())) return false;
        if (e.leia<"DIA">() > diaFinal) break;
        entradas.append(e);
    }
    idx.reset();
    if (entradas.isEmpty()) return true;
    auto dat = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::LeituraEscrita);
    if (!dat || !dat->tomeParaMudanca()) return false;
    for (const RegCupomIDX& entrada : entradas) {
        RegCupom c;
        int32_t pos = BusqueRegistroPorChave(*dat, entrada.leia<"INDEXFIELD">(), c);
        if (pos == -1) continue;
        if (pos < 0) return false;
        for (;;) {
            if (DataToDiaSerial(c.leia<"DATA">()) != entrada.leia<"DIA">()) break;
            const int32_t coo = c.leia<"NUMERO_COO">();
            if (coo >= cupomIni && coo <= cupomFim && c.leia<"IDCOPIA">() == ecfDe && ecfDe != ecfPara) {
                c.grave<"IDCOPIA">(ecfPara);
                c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
                if (!dat->posicione(pos) || !dat->grave(c.dados())) return false;
            }
            if (coo >= cupomFim) break;
            ++pos;
            if (pos >= dat->quantidade() || !dat->posicione(pos) || !dat->leia(c.dados())) break;
        }
    }
    dat.reset();
    return SincronizeArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho);
}

}  // namespace

bool AltereECFCupons(int32_t diaInicial, int32_t diaFinal, int32_t ecfPara, int32_t ecfDe, int32_t cupomFim,
                     int32_t cupomIni) {
    OpcoesTravaRede opcoes;
    opcoes.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("CUPOM"), opcoes);
    if (!trava || !ConcluaAlteracaoECFPendente()) return false;
    const QStringList campos{QString::number(diaInicial), QString::number(diaFinal), QString::number(ecfPara),
                             QString::number(ecfDe),      QString::number(cupomFim), QString::number(cupomIni)};
    if (!SubstituaArquivo(notaAlteracaoECF(), campos.join(QLatin1Char(';')).toLatin1())) return false;
    if (!alterEECFCupons(diaInicial, diaFinal, ecfPara, ecfDe, cupomFim, cupomIni)) return false;
    QFile::remove(notaAlteracaoECF());
    return true;
}

bool ConcluaAlteracaoECFPendente() {
    QFile f(notaAlteracaoECF());
    if (!f.exists()) return true;
    OpcoesTravaRede opcoes;
    opcoes.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("CUPOM"), opcoes);
    if (!trava || !f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> c = f.readAll().split(';');
    f.close();
    if (c.size() == 6 && !alterEECFCupons(c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toInt(), c[4].toInt(),
                                          c[5].toInt()))
        return false;
    return QFile::remove(notaAlteracaoECF());
}

bool SC_VerifiqueDiferencaGT() { return false; }
