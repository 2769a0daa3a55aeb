#include "fiscal/menufiscal/controle_encerrantes.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/arquivo_registros.h"
#include "data/transacao.h"
#include "fiscal/comandos/leitura_encerrantes.h"
#include "fiscal/menufiscal/menu_fiscal.h"
#include "printers/estado_impressora_fiscal.h"
#include "pumps/automacao_bicos.h"
#include "pumps/intervencoes_bombas.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes_z.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QDir>

#include <algorithm>

namespace {

// The check code's two fixed parameters of this table's rows.
constexpr int ParametroCodigo1 = 61, ParametroCodigo2 = 69;

QString encerranteMascara(Valor v) {
    const int64_t milesimos = (v.bruto() < 0 ? 0 : v.bruto()) / (Valor::Escala / 1000);
    const QString d = QString::number(milesimos).rightJustified(10, u'0').right(10);
    return d.left(7) + u',' + d.mid(7);
}

QString doisDigitosOuND(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (texto.trimmed().isEmpty()) return QStringLiteral("ND");
    return ok ? IntToStrZeros(2, n) : texto.trimmed();
}

QString siglaCombustivel(const RegBico& b) {
    RegProduto p;
    RegCombustivel c;
    if (ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p) && p.leia<"CODIGOCOMBUSTIVEL">() > 0 &&
        ReturnCombustivel_ByIndex(p.leia<"CODIGOCOMBUSTIVEL">(), c))
        return c.leia<"Sigla">().trimmed().leftJustified(4).left(4);
    return b.leia<"SiglaTanque">().trimmed().leftJustified(4).left(4);
}

// The key before the day's first coupon; without a coupon on or after the day, the last key.
int32_t ultimoCupomAntesDoDia(int32_t dia) {
    int32_t antes = 0;
    VarraArquivo<LayoutCupomIDX>(ArquivoCupomIDX(), [&](const RegCupomIDX& i, int64_t) {
        if (i.leia<"DIA">() >= dia) {
            antes = i.leia<"INDEXFIELD">() - 1;
            return true;
        }
        antes = std::max(antes, i.leia<"INDEXFIELD">());
        return false;
    });
    return antes;
}

struct BicoRelatorio {
    RegBico r;
    ControleEncerranteBico c;
};

BicoRelatorio* porChave(QList<BicoRelatorio>& l, const std::function<bool(const RegBico&)>& igual) {
    for (BicoRelatorio& b : l)
        if (igual(b.r)) return &b;
    return nullptr;
}

}  // namespace

QString MenuFiscal::MonteLinhaEncerrantes(int32_t bico, Valor inicial, Valor final_, Valor volume) {
    return QStringLiteral("B") + IntToStrZeros(2, bico) + QStringLiteral(" EI") + encerranteMascara(inicial) +
           QStringLiteral(" EF") + encerranteMascara(final_) + QStringLiteral(" V") + ValorToTexto3Dec(volume);
}

QString MonteCamposControleEncerrantes(const ControleEncerranteBico& b, int64_t chave, int64_t momento) {
    const QStringList v{QString::number(chave),
                        QString::number(momento),
                        frmMain().NumeroSerieECF.trimmed(),
                        b.sigla.trimmed(),
                        QString::number(b.bico),
                        b.hexa.trimmed(),
                        b.bomba,
                        b.tanque,
                        ValorToTexto2DecSeparador(u',', b.venda),
                        ValorToTexto3DecSeparador(u',', b.volume),
                        ValorToTexto3DecSeparador(u',', b.afericao),
                        ValorToTexto3DecSeparador(u',', b.inicial),
                        ValorToTexto3DecSeparador(u',', b.final_)};
    return v.join(u'|');
}

QString CodigoControleEncerrantes(const QString& campos) {
    return ReturnCodigoControleAntigo(campos, ParametroCodigo1, ParametroCodigo2);
}

bool RegistreControleEncerrantes(int32_t dia, const QString& hora, const QList<ControleEncerranteBico>& bicos) {
    EstadoMain& m = frmMain();
    const QString nomeLog = QStringLiteral("PAF_RegistreControleEncerrantes_ParaEnvioAoFisco");
    if (bicos.isEmpty()) {
        m.GravarLogNomeado(nomeLog, QStringLiteral("DadosParaEnvioAoFisco está vazio. Processamento abortado!"));
        return false;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    if (m.BDServerConectado) BD().FB_CriarQueryServer(q, t);
    if (!q || !BD().FB_StartTransaction(*t)) {
        m.GravarLogNomeado(nomeLog, QStringLiteral("Não foi possível iniciar a transação. Processamento abortado!"));
        return false;
    }
    const int64_t momento = DataHoraToSegundos(DiaSerialToData(dia), hora).parteInteira();
    for (const ControleEncerranteBico& b : bicos) {
        const int32_t chave = BD().FB_ProximoGenID(*q, QStringLiteral("PAF_CTRLENC_G1"));
        if (chave <= 0) continue;
        const QString campos = MonteCamposControleEncerrantes(b, chave, momento);
        q->definaSQL(QStringLiteral("INSERT INTO PAF_CTRLENC (INDEXFIELD, DATA_HORA, PDV, SIGLA_COMB, BICO, HEXA, BOMBA, "
                                    "TANQUE, VENDA, VOLUME, AFERICAO, ENC_INICIAL, ENC_FINAL, CHECKSUM) VALUES (:INDEXFIELD, "
                                    ":DATA_HORA, :PDV, :SIGLA_COMB, :BICO, :HEXA, :BOMBA, :TANQUE, :VENDA, :VOLUME, "
                                    ":AFERICAO, :ENC_INICIAL, :ENC_FINAL, :CHECKSUM)"));
        q->parametro(QStringLiteral("INDEXFIELD"), chave);
        q->parametro(QStringLiteral("DATA_HORA"), momento);
        q->parametro(QStringLiteral("PDV"), m.NumeroSerieECF.trimmed());
        q->parametro(QStringLiteral("SIGLA_COMB"), b.sigla.trimmed());
        q->parametro(QStringLiteral("BICO"), b.bico);
        q->parametro(QStringLiteral("HEXA"), b.hexa.trimmed());
        q->parametro(QStringLiteral("BOMBA"), b.bomba);
        q->parametro(QStringLiteral("TANQUE"), b.tanque.toInt());
        q->parametro(QStringLiteral("VENDA"), b.venda);
        q->parametro(QStringLiteral("VOLUME"), b.volume);
        q->parametro(QStringLiteral("AFERICAO"), b.afericao);
        q->parametro(QStringLiteral("ENC_INICIAL"), b.inicial);
        q->parametro(QStringLiteral("ENC_FINAL"), b.final_);
        q->parametro(QStringLiteral("CHECKSUM"), CodigoControleEncerrantes(campos));
        if (!BD().FB_ExecSQL_SQL(*q)) {
            m.GravarLogNomeado(nomeLog, QStringLiteral("Falha ao inserir registro : (") + campos + QStringLiteral(") no banco de dados."));
            BD().FB_RollbackSilencioso(*t);
            return false;
        }
    }
    return BD().FB_CommitSilencioso(*t);
}

bool RelatorioControleEncerrantes(int32_t dia, int32_t terminal, QStringList& linhas, const FontesEncerrantesZ& fontes,
                                  bool encerranteLinha) {
    EstadoMain& m = frmMain();
    if (dia <= 0) dia = estadoImpressoraFiscal().DataMovimentoECF > 0 ? estadoImpressoraFiscal().DataMovimentoECF : ReturnDiaSerialHoje();
    if (terminal <= 0) terminal = m.NumeroPDV;
    RecrieHistoricoEncerrantes(fontes);
    linhas.clear();
    const int largura = std::max<int>(m.ColunasECF, 40);
    QStringList erros;
    const auto erro = [&](const QString& texto) {
        if (erros.isEmpty())
            erros << QStringLiteral("RELATORIO DE ERROS - CONTROLE DE ENCERRANTES") << ReturnDataAtual() + u' ' + ReturnHoraAtual()
                  << QString();
        erros << texto;
    };

    QList<BicoRelatorio> bicos;
    const FimVarredura fim = VarraArquivo<LayoutBico>(CaminhoDados("BICOS.DAT"), [&](const RegBico& r, int64_t) {
        if (r.leia<"DELETED">() || r.leia<"CodProduto">() <= 0) return false;
        BicoRelatorio b;
        b.r = r;
        b.c.bico = r.leia<"CodigoVenda">();
        b.c.tanque = r.leia<"TanqueLMC">() > 0 ? IntToStrZeros(2, r.leia<"TanqueLMC">()) : QStringLiteral("ND");
        b.c.bomba = doisDigitosOuND(r.leia<"IDBomba">());
        b.c.sigla = siglaCombustivel(r);
        b.c.hexa = r.leia<"Hexa">().trimmed();
        b.c.inicial = b.c.final_ = r.leia<"EncerranteAtual">();
        bicos << b;
        return false;
    });
    if (fim == FimVarredura::ErroLeitura) {
        erro(QStringLiteral("ERRO de leitura em disco no arquivo de bicos de abastecimentos. O relatório poderá ser gerado "
                            "com falhas."));
        MostreErro(QStringLiteral("Erro de leitura em disco ao ler informações dos bicos de abastecimento!"));
    }
    if (fim == FimVarredura::SemArquivo || bicos.isEmpty()) return false;

    // Where the day starts: the totalizers and the last coupon of the Z before it.
    m.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde...\r(este processo pode demorar alguns minutos)"));
    QStringList historico;
    ReturnHistoricoEncerrante(SubtraiaDiasDiaSerial(dia, 1), historico);
    m.ProcessandoFechar();
    int32_t inicio = 99999999;
    const bool semHistorico = historico.isEmpty();
    if (semHistorico) {
        erro(QStringLiteral("Nenhuma redução Z foi realizada MANUALMENTE pelo sistema. Encerrantes iniciais poderão estar "
                            "incorretos. Para que este erro não persista, realize SEMPRE redução Z manualmente, NUNCA "
                            "automaticamente!"));
        inicio = ultimoCupomAntesDoDia(dia);
    } else {
        for (const QString& linha : historico) {
            QStringList c;
            SepareCampos(DelimitadorCampos, linha, c);
            inicio = c.value(6).toInt();
            BicoRelatorio* b = porChave(bicos, [&](const RegBico& r) { return QString::number(r.leia<"CodigoPemu">()) == c.value(8); });
            if (!b) {
                erro(QStringLiteral("ERRO em disco ao ler informações de vendas vinculadas ao bico ") + c.value(9) +
                     QStringLiteral(". O relatório poderá ser gerado com falhas."));
                MostreErro(QStringLiteral("Erro em disco ao ler informações de venda do bico ") + c.value(9) + QStringLiteral("!"));
                continue;
            }
            b->c.inicial = TextoToValor3Dec(c.value(12));
        }
    }

    // What this terminal's coupons sold since then.
    m.ProcessandoAbrirSemBarra(QStringLiteral("Processando vendas do período, aguarde..."));
    QVector<VendasPorBico> vendas;
    QString falha;
    if (!CalculeVolumeVendido(inicio + 1, vendas, &falha, terminal) && inicio + 1 > 0)
        erro(QStringLiteral("ERRO ao totalizar as vendas dos bicos (") + falha + QStringLiteral("). O relatório poderá ser gerado "
                                                                                             "com falhas."));
    for (const VendasPorBico& v : vendas) {
        BicoRelatorio* b = porChave(bicos, [&](const RegBico& r) { return r.leia<"INDEXFIELD">() == v.indexBico; });
        if (!b) {
            const QString chave = QString::number(v.indexBico);
            MostreErro(QStringLiteral("Erro em disco ao ler informações de venda do bico BD ") + chave + QStringLiteral("!"));
            erro(QStringLiteral("ERRO em disco ao ler informações de vendas vinculadas ao bico BD ") + chave +
                 QStringLiteral(" para totalização dos volumes. O relatório poderá ser gerado com falhas."));
            continue;
        }
        b->c.venda += v.valor;
        b->c.volume += v.volume;
        b->c.afericao += v.afericao;
    }
    m.ProcessandoFechar();

    // The totalizers now, from the pump automation when this till reads the pumps. A position
    // of a nozzle the registry lacks is reported, never removed from the automation's table.
    if (m.Config.LeituraBombasAtiva && m.BDAutConectado) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
        if (q && BD().FB_OpenSQL({QStringLiteral("SELECT * FROM POSICAO_BICO")}, *q)) {
            for (; !q->eof(); q->proximo()) {
                const QString hexa = q->campo(QStringLiteral("BICO")).texto().trimmed();
                BicoRelatorio* b = porChave(bicos, [&](const RegBico& r) { return r.leia<"Hexa">().trimmed() == hexa; });
                if (!b) {
                    erro(QStringLiteral("ERRO em disco ao ler informações de encerrante final do bico de abastecimento com "
                                        "código de HEXA ") + hexa + QStringLiteral(". O relatório poderá ser gerado com falhas."));
                    continue;
                }
                if (encerranteLinha) {
                    Valor linha;
                    if (Qevo_ReturnEncerranteLinha(b->c.bico, linha)) b->c.final_ = linha;
                } else {
                    b->c.final_ = q->campo(QStringLiteral("ENCERRANTE_LINHA")).valor();
                }
            }
        } else {
            erro(QStringLiteral("ERRO ao ler os encerrantes da automação (POSICAO_BICO). O relatório poderá ser gerado com "
                                "falhas."));
        }
    }

    QStringList corpo;
    QList<ControleEncerranteBico> registro;
    for (BicoRelatorio& b : bicos) {
        const auto tresDecimais = [&](Valor v) { return TextoToValor3Dec(ValorToTexto3Dec(v)); };
        // The pump counts litres to the thousandth: the coupons' fourth decimal is cut, as the
        // closing shows them, so the line agrees with the pump.
        const auto milesimos = [](Valor v) { return Valor::deBruto(v.bruto() / (Valor::Escala / 1000) * (Valor::Escala / 1000)); };
        Valor ef = tresDecimais(b.c.final_);
        const Valor v = milesimos(b.c.volume), a = milesimos(b.c.afericao);
        Valor ei = tresDecimais(b.c.inicial);
        if (semHistorico) {
            ei = ef - v - a;
            b.c.inicial = ei;
            if (!(ei > Valor())) ef = Valor();
        }
        if (ef == ei) {
            ei = ef - v;
            if (!(ei > Valor())) ei = ef;
        }
        corpo << QStringLiteral("#CE:") + MenuFiscal::MonteLinhaEncerrantes(b.c.bico, ei, ef, v);
        registro << b.c;
    }
    // The day's discontinuities of the pump maintenances.
    std::vector<IntervencaoBico> intervencoes;
    if (LeiaIntervencoesPeriodo(dia, dia, intervencoes, falha)) {
        for (const IntervencaoBico& i : intervencoes)
            corpo << QStringLiteral("#CE:") + MenuFiscal::MonteLinhaEncerrantes(i.bicoNumero, i.anterior, i.posterior, Valor());
    } else {
        erro(falha);
    }
    std::stable_sort(corpo.begin(), corpo.end(), [](const QString& x, const QString& y) { return x.left(7) < y.left(7); });

    // A totalizer line wider than the printer is kept whole (the printer wraps it): cut, it would
    // lose its volume.
    const auto ajuste = [&](const QString& l) { return l.leftJustified(largura); };
    linhas << ajuste(QStringLiteral("CONTROLE DE ENCERRANTES"));
    for (const QString& l : corpo) linhas << ajuste(l);
    if (!erros.isEmpty()) {
        const QString arquivo = caminho(m.PastaLog, QStringLiteral("RELATORIO DE ERROS - CONTROLE ENCERRANTE EM ") +
                                                        DataToDDMMAAAA(ReturnDataAtual()) + QStringLiteral(" AS ") +
                                                        ReturnSoDigitos(ReturnHoraAtual()) + QStringLiteral(".TXT"));
        const QString brancos(largura, u' ');
        linhas << brancos << brancos << brancos;
        linhas << QStringLiteral("*****") + CentralizeTexto(QStringLiteral("ATENCAO - AVISO IMPORTANTE"), largura - 10) +
                      QStringLiteral("*****");
        linhas << QString(largura, u'=');
        const QString aviso = QStringLiteral("Foram encontrados erros de leitura na sua base de dados durante a geração do "
                                             "relatório. O relatório dos erros foi gravado no arquivo \"") +
                              arquivo + QStringLiteral("\".");
        for (int i = 0; i < aviso.size(); i += largura) linhas << ajuste(aviso.mid(i, largura));
        m.CaixaLog(0, QStringLiteral("RELATÓRIO FISCAL DE CONTROLE DE ENCERRANTES - Código de Erro 321"));
        m.CaixaLog(0, QStringLiteral("  Foram encontrados erros de leitura na sua base de dados durante a geração do relatório."));
        linhas << brancos << brancos << brancos;
        erros << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
        QDir().mkpath(m.PastaLog);
        SaveFileFromStringList(arquivo, erros);
    }
    RegistreControleEncerrantes(dia, ReturnHoraAtual(), registro);
    return true;
}
