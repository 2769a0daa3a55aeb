#include "fiscal/comandos/leitura_encerrantes.h"

#include "cash/fechamento/opcoes_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/lista_caixas.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/codec.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/parada.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_cupom.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "fiscal/forms/frmreducaoz_leituraencerrantes.h"
#include "printers/estado_impressora_fiscal.h"
#include "pumps/arquivo_manutbombas.h"
#include "pumps/automacao_bicos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QFile>
#include <QHash>

#include <map>
#include <utility>

namespace {

const QString Fe = QStringLiteral("\u00FE");

QString campoHistorico(const QString& linha, int n) { return ReturnCampo(n, DelimitadorCampos, linha); }

// Cut, never rounded: the last six integer digits and two decimals of a totalizer.
Valor truncado(Valor v) {
    const int64_t centavos = v.corte(2).bruto() / 100;
    return Valor::deBruto((centavos % (int64_t(1000000) * 100)) * 100);
}
Valor duasCasas(Valor v) { return v.corte(2); }

std::function<bool(int32_t, Valor&)>& fonteEncerranteFinal() {
    static std::function<bool(int32_t, Valor&)> f;
    return f;
}

}  // namespace

void instaleEncerranteFinalLeitura(std::function<bool(int32_t, Valor&)> fonte) { fonteEncerranteFinal() = std::move(fonte); }

bool CalculeVolumeVendido(int32_t primeiroCupom, QVector<VendasPorBico>& vendas, QString* falha, int32_t terminal) {
    vendas.clear();
    const auto motivo = [&](const QString& m) {
        if (falha) *falha = m;
        return false;
    };
    if (primeiroCupom <= 0) return motivo(QStringLiteral("sem histórico de encerrantes"));
    std::map<int32_t, int> posicao;
    const auto de = [&](int32_t bico) -> VendasPorBico& {
        auto it = posicao.find(bico);
        if (it == posicao.end()) {
            it = posicao.emplace(bico, vendas.size()).first;
            VendasPorBico v;
            v.indexBico = bico;
            vendas << v;
        }
        return vendas[it->second];
    };
    bool itensFaltando = false;
    const FimVarredura fim = VarraArquivo<LayoutCupom>(ArquivoCupomDAT(), [&](const RegCupom& cupom, int64_t) {
        if (cupom.chave() < primeiroCupom || cupom.leia<"CANCELADO">()) return false;
        if (terminal > 0 && cupom.leia<"IDCOPIA">() != terminal) return false;
        const QVector<RegCupomProduto> itens = ReturnItensCupom(cupom.chave());
        if (itens.isEmpty()) {
            itensFaltando = true;
            return true;
        }
        for (const RegCupomProduto& item : itens) {
            if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() != 1) continue;
            VendasPorBico& v = de(item.leia<"BICO_COD">());
            v.volume += item.leia<"QUANTIDADE">();
            v.valor += item.leia<"TOTAL">();
        }
        return false;
    });
    if (fim == FimVarredura::SemArquivo || fim == FimVarredura::ErroLeitura || itensFaltando) {
        vendas.clear();
        SystemLogAviso(QStringLiteral("ATENÇÃO (REDUÇÃO Z - PROCEDIMENTO C2)\r\rERRO de leitura em DISCO no arquivo de cupons "
                                      "fiscais emitidos impossibilitando o levantamento da venda\rrealizada no período! Entre "
                                      "em contato URGENTE com a Pemu Sistemas para análise deste problema."));
        return motivo(QStringLiteral("erro de leitura dos cupons emitidos"));
    }
    const QString afericoes = caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT"));
    if (QFile::exists(afericoes)) {
        const FimVarredura f = VarraArquivo<LayoutAfericao>(afericoes, [&](const Registro<LayoutAfericao>& r, int64_t) {
            if (r.leia<"CUPOM">() >= primeiroCupom - 1) de(r.leia<"BICO">()).afericao += r.leia<"VOLUME">();
            return false;
        });
        if (f == FimVarredura::ErroLeitura) {
            vendas.clear();
            return motivo(QStringLiteral("erro de leitura das aferições"));
        }
    }
    return true;
}

bool HorarioLimiteExcedido() {
    const EstadoImpressoraFiscal& c = estadoImpressoraFiscal();
    if (!c.DataMovimentoECFValida || c.DataMovimentoECF <= 0) return false;
    const QString limite = SomeDiasData(DiaSerialToData(c.DataMovimentoECF), 1);
    return DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()) > DataHoraToSegundos(limite, QStringLiteral("02:00:00"));
}

// --- The pending remaining volume -----------------------------------------------------------------

QString NomeArquivoVolumeRemanescente() {
    return caminho(frmMain().PastaDados, QStringLiteral("W6169VRZ_") + frmMain().NumeroSerieECF.trimmed() + QStringLiteral(".RRZ"));
}

void Salve_VolumeRemanescenteParaEmissaoAposZ(const QStringList& itens) {
    QFile::remove(NomeArquivoVolumeRemanescente());
    if (itens.isEmpty()) return;
    QStringList l;
    l << QStringLiteral("1=") + QString::number(ReturnDiaSerialHoje())
      << QStringLiteral("2=") + QString::number(HoraToMinutosComSinal(ReturnHoraAtual()));
    for (const QString& i : itens) l << QStringLiteral("9=") + i;
    if (!SaveFileFromStringList(NomeArquivoVolumeRemanescente(), l)) {
        MostreErro(QStringLiteral("Erro em disco ao salvar arquivo de volume remanescente pendente!"));
        frmMain().SystemLog(QStringLiteral("Erro em disco ao salvar arquivo de volume remanescente pendente "
                                           "(frmReducaoZ_LeituraEncerrantes.Salve_VolumeRemanescenteParaEmissaoAposZ)!"));
    }
}

bool VerifiqueVolumeRemanescente() {
    const QString arquivo = NomeArquivoVolumeRemanescente();
    if (QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("W616932243.SET")))) {
        QFile::remove(arquivo);
        return false;
    }
    if (!QFile::exists(arquivo)) return false;
    const QString l1 = LeiaLinhaArquivo(arquivo, 1);
    const int32_t dia = l1.startsWith(QLatin1String("1=")) ? TextoToInteiro(l1.mid(2)) : 0;
    if (dia <= 0) {
        // Litres that were never invoiced: the file stays for whoever mends it, and says so.
        frmMain().SystemLog(QStringLiteral("Arquivo de volume remanescente pendente danificado (primeira linha inválida): ") +
                            arquivo);
        MostreErro(QStringLiteral("O arquivo de volume remanescente pendente \"") + arquivo +
                   QStringLiteral("\" está danificado!\rO volume remanescente apurado na última Redução Z NÃO será "
                                  "registrado automaticamente. Entre em contato com o suporte."));
        return false;
    }
    if (dia + 7 >= ReturnDiaSerialHoje()) return true;
    QFile::remove(arquivo);
    return false;
}

bool AviseVolumeRemanescente(int32_t caixa) {
    if (!VerifiqueVolumeRemanescente()) return true;
    QStringList l;
    if (!CarregueArquivoTexto(NomeArquivoVolumeRemanescente(), l)) {
        MostreErro(QStringLiteral("Erro em disco ao ler arquivo temporário com volume remanescente apurado após a Redução Z. "
                                  "Emissão do cupom complementar pendente!"));
        return false;
    }
    int32_t dia = ReturnDiaSerialHoje();
    int minutos = HoraToMinutosComSinal(ReturnHoraAtual());
    QStringList itens;
    for (const QString& linha : l) {
        if (linha.startsWith(QLatin1String("1="))) dia = TextoToInteiro(linha.mid(2));
        else if (linha.startsWith(QLatin1String("2="))) minutos = TextoToInteiro(linha.mid(2));
        else if (linha.startsWith(QLatin1String("9="))) itens << linha.mid(2).trimmed();
    }
    if (!itens.isEmpty()) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("VOLUME REMANESCENTE DA ÚLTIMA REDUÇÃO Z"),
            QStringLiteral("ATENÇÃO\rA última redução Z emitida por este ECF em ") + DiaSerialToData(dia) +
                QStringLiteral(" às ") + MinutosToHora(minutos) +
                QStringLiteral(" identificou um volume remanescente de combustível pendente para fechamento do dia.") +
                QStringLiteral("Por algum motivo técnico, este volume NÃO pode ser registrado antes da emissão da Redução Z e "
                               "será feito agora. Tecle OK e aguarde pacientemente a impressão do cupom fiscal."),
            bdOk, mrOk, 0, 10, mrOk);
        const auto& emita = servicosReducaoZGuardada().emitaCuponsVolumeRemanescente;
        // One coupon per nozzle, each taken off the file once sold: the file keeps what is still
        // to be sold, so no litre is invoiced twice nor lost.
        bool vendido = emita != nullptr;
        while (vendido && !itens.isEmpty()) {
            vendido = emita(caixa, QStringList{itens.first()}) == 0;
            if (!vendido) break;
            itens.removeFirst();
            if (itens.isEmpty()) break;
            QStringList resto{QStringLiteral("1=") + QString::number(dia), QStringLiteral("2=") + QString::number(minutos)};
            for (const QString& i : itens) resto << QStringLiteral("9=") + i;
            if (!SubstituaArquivo(NomeArquivoVolumeRemanescente(), Codec::paraWin1252(resto.join(QStringLiteral("\r\n")) +
                                                                                      QStringLiteral("\r\n")))) {
                vendido = false;
                break;
            }
        }
        if (!vendido) {
            // The file stays until its litres are sold.
            frmMain().SystemLog(QStringLiteral("Erro ao emitir cupom fiscal com volume remanescente apurado após redução Z; "
                                               "arquivo mantido: ") + NomeArquivoVolumeRemanescente());
            MostreMensagem(QStringLiteral("Erro ao emitir cupom fiscal com volume remanescente apurado após redução Z! Uma "
                                          "nova tentativa será realizada na emissão da próxima redução Z."));
            return false;
        }
    }
    QFile::remove(NomeArquivoVolumeRemanescente());
    return false;
}

void ExcluaVolumeRemanescente() { QFile::remove(NomeArquivoVolumeRemanescente()); }

QString ArquivoLogC2() {
    return caminho(frmMain().PastaLog, QStringLiteral("REDUCAO_Z C2 ") + ReturnDataAtual().mid(3, 2) +
                                           ReturnDataAtual().mid(6, 4) + QStringLiteral(".LOG"));
}

void GraveLogC2(const QString& mensagem) {
    const EstadoMain& m = frmMain();
    anexeLinha(ArquivoLogC2(), mensagem.isEmpty() ? QStringLiteral(" ")
                                                  : QStringLiteral("(") + ReturnDataAtual() + ' ' + ReturnHoraAtual() +
                                                        QStringLiteral(" ECF:") + m.NumeroSerieECF + QStringLiteral(" v") +
                                                        m.VersaoSistema + QStringLiteral(") ") + mensagem);
}

// --- The reading ----------------------------------------------------------------------------------

LeituraEncerrantes::LeituraEncerrantes(int32_t caixa, FontesEncerrantesZ fontes)
    : caixa_(caixa), fontes_(std::move(fontes)) {}
LeituraEncerrantes::~LeituraEncerrantes() { libereC2(); }

bool LeituraEncerrantes::processe() {
    linhas_.clear();
    dentroTolerancia_ = false;
    motivo_.clear();
    QList<RegBico> bicos;
    if (!ListeRegistrosBicos(bicos)) {
        motivo_ = QStringLiteral("o arquivo de bicos (BICOS.DAT) não pôde ser lido");
        return false;
    }
    for (const RegBico& b : bicos) {
        if (b.leia<"DELETED">() || b.leia<"CodigoVenda">() <= 0) continue;
        bool repetido = false;
        for (const LinhaLeituraEncerrante& l : linhas_) repetido = repetido || l.codigoVenda == b.leia<"CodigoVenda">();
        if (repetido) continue;
        LinhaLeituraEncerrante l;
        l.codigoVenda = b.leia<"CodigoVenda">();
        QString id = b.leia<"Identificacao">().trimmed();
        if (id.size() > 3 && id.at(0).isDigit() && id.at(1).isDigit() && id.at(2) == ' ') id = id.mid(3).trimmed();
        l.combustivel = id;
        l.indexBico = b.chave();
        l.preco = ReturnPrecoBico_ByCodigoVenda(l.codigoVenda);
        l.encerranteNoArquivo = b.leia<"EncerranteAtual">();
        linhas_ << l;
    }
    if (linhas_.isEmpty()) return true;  // no nozzle: nothing to read
    QStringList historico;
    EncerrantesFechamentoAnterior(estadoImpressoraFiscal().DataMovimentoECF, historico, fontes_);
    const int32_t ultimoCupom = historico.isEmpty() ? 0 : TextoToInteiro(campoHistorico(historico.first(), 6));
    QVector<VendasPorBico> vendas;
    QString falha;
    if (!CalculeVolumeVendido(ultimoCupom + 1, vendas, &falha) && !historico.isEmpty()) {
        motivo_ = falha;
        return false;
    }
    // What pump maintenances moved on each nozzle since then is no remaining volume.
    QStringList manutencoes;
    if (!DiferencasManutencaoDesdeCupom(ultimoCupom + 1, manutencoes) && frmMain().BDServerConectado) {
        motivo_ = QStringLiteral("as manutenções de bombas não puderam ser lidas");
        return false;
    }
    QHash<int32_t, Valor> manutencaoPorBico;
    for (const QString& linha : std::as_const(manutencoes)) {
        const QStringList c = linha.split(DelimitadorCampos);
        if (c.size() >= 4) manutencaoPorBico[TextoToInteiro(c[1])] += TextoToValor3Dec(c[3]);
    }
    Valor total;
    for (LinhaLeituraEncerrante& l : linhas_) {
        l.manutencao = manutencaoPorBico.value(l.codigoVenda);
        for (const QString& h : historico)
            if (TextoToInteiro(campoHistorico(h, 7)) == l.indexBico) {
                l.inicial = TextoToValor(campoHistorico(h, 12));
                break;
            }
        for (const VendasPorBico& v : vendas)
            if (v.indexBico == l.indexBico) {
                l.vendas = v.volume;
                l.afericoes = v.afericao;
            }
        Valor ef;
        const bool lido = fonteEncerranteFinal() ? fonteEncerranteFinal()(l.codigoVenda, ef)
                                                 : Qevo_ReturnEncerranteLinha(l.codigoVenda, ef);
        if (!lido) ef = Valor();
        l.final_ = ef;
        const Valor ei = truncado(l.inicial), efc = truncado(l.final_);
        Valor d = duasCasas(efc - l.afericoes - l.vendas - l.manutencao - ei);
        if (l.manutencao != Valor() || (l.vendas == Valor() && l.afericoes > Valor()) || ei <= Valor()) d = Valor();
        l.diferenca = d;
        if (d > Valor()) total += d;
    }
    dentroTolerancia_ = total <= ToleranciaRemanescente();
    return true;
}

Valor LeituraEncerrantes::totalVendas() const {
    Valor t;
    for (const auto& l : linhas_) t += l.vendas;
    return t;
}
Valor LeituraEncerrantes::totalAfericoes() const {
    Valor t;
    for (const auto& l : linhas_) t += l.afericoes;
    return t;
}
Valor LeituraEncerrantes::remanescente() const {
    Valor t;
    for (const auto& l : linhas_)
        if (l.diferenca > Valor()) t += l.diferenca;
    return t;
}

QStringList LeituraEncerrantes::MonteItensRemanescentes() const {
    QStringList itens;
    for (const LinhaLeituraEncerrante& l : linhas_) {
        if (l.final_ <= Valor() || l.inicial <= Valor()) continue;
        const Valor d = l.diferenca < Valor() ? Valor() : l.diferenca;
        const Valor valor = ArredondeValor(2, l.preco.vezes(d));
        if (valor < TextoToValor(QStringLiteral("0,01")) || l.preco <= Valor()) continue;
        Valor quantidade = d;
        CalculeQuantidadePeloTotal(quantidade, valor, l.preco);
        itens << Fe + QString::number(l.indexBico) + Fe + Fe + ValorToTexto3Dec(quantidade) + Fe + Fe + QStringLiteral("0,000") + Fe;
    }
    return itens;
}

void LeituraEncerrantes::graveLeituraNoLog() const {
    if (linhas_.isEmpty()) return;
    const auto esq = [](const QString& t, int n) { return t.left(n).leftJustified(n, ' '); };
    const auto dir = [](const QString& t, int n) { return t.left(n).rightJustified(n, ' '); };
    GraveLogC2(QStringLiteral(" "));
    GraveLogC2(esq(QStringLiteral("NUM."), 4) + esq(QStringLiteral("DESCRICAO"), 25) + ' ' + dir(QStringLiteral("ENC.INICIAL"), 16) +
               ' ' + dir(QStringLiteral("VENDAS"), 12) + ' ' + dir(QStringLiteral("AFERICOES"), 12) + ' ' +
               dir(QStringLiteral("ENC.FINAL"), 16) + ' ' + dir(QStringLiteral("DIFERENÇA"), 12) + ' ' +
               esq(QStringLiteral("INDEX"), 8) + dir(QStringLiteral("MANUT.BOMBA"), 15));
    GraveLogC2(QString(126, '='));
    for (const LinhaLeituraEncerrante& l : linhas_)
        GraveLogC2(esq(QString::number(l.codigoVenda).rightJustified(2, '0'), 4) + esq(l.combustivel, 25) + ' ' +
                   dir(ValorToTextoMilhar(2, truncado(l.inicial)), 16) + ' ' + dir(ValorToTextoMilhar(3, l.vendas), 12) + ' ' +
                   dir(ValorToTextoMilhar(3, l.afericoes), 12) + ' ' + dir(ValorToTextoMilhar(2, truncado(l.final_)), 16) +
                   ' ' + dir(ValorToTexto(l.diferenca), 12) + ' ' + esq(QString::number(l.indexBico), 8) +
                   dir(ValorToTexto3Dec(l.manutencao), 15));
    GraveLogC2(QString(4 + 25, ' ') + ' ' + QString(16, ' ') + ' ' + dir(ValorToTextoMilhar(3, totalVendas()), 12) + ' ' +
               dir(ValorToTextoMilhar(3, totalAfericoes()), 12) + ' ' + QString(16, ' ') + ' ' +
               dir(ValorToTexto(remanescente()), 12));
}

bool LeituraEncerrantes::encerrantesAlterados() const {
    for (const LinhaLeituraEncerrante& l : linhas_) {
        RegBico b;
        if (ReturnBico_ByIndex(l.indexBico, b) && b.leia<"EncerranteAtual">() != l.encerranteNoArquivo) return true;
    }
    return false;
}

bool LeituraEncerrantes::traveC2() {
    EstadoMain& m = frmMain();
    const QString nfo = caminho(m.PastaDados, QStringLiteral("REDUCAOZ_C2.NFO"));
    auto* t = new TravaArquivoControle(QStringLiteral("REDUCAOZ_C2"));
    if (!t->obtida()) {
        delete t;
        QString texto = QStringLiteral(
            "ATENÇÃO\r\rO PDV de nome \"@NOME_MAQUINA\" está realizando o processo de fechamento dos encerrantes desde "
            "\"@DATA as @HORA\" (horário local do PDV). Aguarde que o processo seja finalizado para prosseguir com o "
            "fechamento. \r\rIMPORTANTE: Se esta mensagem estiver sendo exibida e o processo já tiver sido finalizado no PDV "
            "\"@NOME_MAQUINA\", recomendamos a reinicialização das máquinas para que o sistema operacional libere a "
            "permissão de acesso à funcionalidade.");
        texto.replace(QStringLiteral("@NOME_MAQUINA"), LeiaLinhaArquivo(nfo, 1))
            .replace(QStringLiteral("@DATA"), LeiaLinhaArquivo(nfo, 2))
            .replace(QStringLiteral("@HORA"), LeiaLinhaArquivo(nfo, 3));
        MostreInformacao(texto);
        return false;
    }
    travaC2_ = t;
    SaveFileFromStringList(nfo, {m.NomeMaquina, ReturnDataAtual(), ReturnHoraAtual()});
    return true;
}

void LeituraEncerrantes::libereC2() {
    delete travaC2_;
    travaC2_ = nullptr;
}

// The authorisation for a remaining volume above the tolerance: an employee allowed to record
// withdrawals, with his own password, and the Z password of the day. Three wrong answers of
// either kind end it; each one is followed by a wait that grows with the count, so passwords
// cannot be tried at the keyboard's pace.
bool LeituraEncerrantes::autorize() {
    const QString esperada = opcoesFechamentoCaixa().SenhaComplementar.toUpper() + ReturnDataAtual().left(2);
    MostreInformacao(QStringLiteral("INFORMAÇÃO IMPORTANTE\r\rANTES DA EMISSÃO DA REDUÇÃO Z, SERÃO EMITIDOS CUPONS FISCAIS "
                                    "RELATIVOS AO VOLUME REMANESCENTE DE ") +
                     ValorToTextoMilhar(3, remanescente()) + QStringLiteral(" L/M3.\r( VOLUME REMANESCENTE = ENCERRANTE "
                                                                              "FINAL - VENDAS - AFERIÇÕES - MANUTENÇÃO DE "
                                                                              "BOMBAS - ENCERRANTE INICIAL )"));
    int erros = 0;
    while (erros < 3) {
        const int funcionario = TfrmSenha_Func::PecaLogin(QStringLiteral("Identifique-se e informe a senha de autorização "
                                                                         "para emissão da Redução Z."));
        if (funcionario <= 0) {
            if (ParadaSolicitada()) return false;
            ++erros;
            AguardeMilissegundos(EsperaAposSenhaErrada * erros);
            continue;
        }
        if (TfrmSenha_Ask::PecaSenha(QStringLiteral("Senha para Redução Z"), esperada)) {
            frmMain().FuncionarioLogado = funcionario;
            GraveLogC2(QStringLiteral("(!) SENHA DE AUTORIZACAO SOLICITADA - EMISSAO DA REDUCAO Z AUTORIZADA POR \"") +
                       frmMain().UsuarioIdentificado + QStringLiteral("\" (INDEXFIELD: ") + QString::number(funcionario) +
                       QStringLiteral(")"));
            return true;
        }
        ++erros;
        AguardeMilissegundos(EsperaAposSenhaErrada * erros);
        MostreErro(QStringLiteral("SENHA DE AUTORIZAÇÃO INVÁLIDA!\r\rATENÇÃO: Esta senha é definida pelas configurações do "
                                  "software de gestão. Em caso de dúvidas ou esquecimento, entre em contato com a "
                                  "administração."));
    }
    MostreInformacao(QStringLiteral("Máximo de tentativas atingido!\rEntre em contato com a administração para a recuperação "
                                    "da senha!\rFechamento do caixa abortado!"));
    return false;
}

bool LeituraEncerrantes::atualizeBicos(bool somenteNegativos) {
    for (const LinhaLeituraEncerrante& l : linhas_) {
        if (l.final_ <= Valor() || (somenteNegativos && l.diferenca >= Valor())) continue;
        RegBico b;
        if (!ReturnBico_ByIndex(l.indexBico, b)) return false;
        b.grave<"EncerranteAtual">(l.final_);
        if (AltereBico(b) != ResultadoAlteracaoBico::Gravado) return false;
    }
    return true;
}

bool LeituraEncerrantes::confirme() {
    if (somenteVisualizacao()) return false;
    graveLeituraNoLog();
    if (remanescente() > ToleranciaRemanescente() &&
        !QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("W61681031_") + ReturnSoDigitos(frmMain().VersaoSistema) +
                                                         QStringLiteral(".DAT")))) {
        dentroTolerancia_ = false;
        if (!autorize()) {
            GraveLogC2(QStringLiteral("(!) SENHA DE AUTORIZACAO SOLICITADA *** EMISSAO DA REDUCAO Z ABORTADA PELO USUARIO ***"));
            return false;
        }
    }
    if (encerrantesAlterados()) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rA leitura dos valores de encerrantes finais será novamente realizada pois "
                                        "algum PDV registrou venda de combustível enquanto esta tela de CÁLCULO DO VOLUME "
                                        "REMANESCENTE estava sendo exibida.\r\rÉ IMPORTANTE que enquanto esta tela estiver "
                                        "sendo exibida, abastecimentos NÃO sejam registrados no sistema por outros PDVs."));
        GraveLogC2(QStringLiteral("(i) RELEITURA DOS ENCERRANTES EFETUADA DEVIDO A VENDA REALIZADA EM OUTRO PDV ATRAVÉS DA "
                                  "REDE."));
        processe();
        return false;
    }
    if (!traveC2()) {
        GraveLogC2(QStringLiteral("(i) PROCESSO DE FECHAMENTO DOS ENCERRANTES ABORTADO POIS OUTRO PDV ESTAVA REALIZANDO NO "
                                  "MOMENTO ATRAVÉS DA REDE."));
        processe();
        return false;
    }
    const QStringList itens = MonteItensRemanescentes();
    bool adiado = false;
    const auto fimComFalha = [&] {
        libereC2();
        return false;
    };
    if (!itens.isEmpty() && !dentroTolerancia_) {
        GraveLogC2(QStringLiteral("(i) MENSAGEM DE CONFIRMACAO DA EMISSAO DO VOLUME REMANESCENTE EXIBIDA AO USUARIO"));
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("Confirma o registro de venda dos volumes remanescentes identificados?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes) {
            GraveLogC2(QStringLiteral("(!) EMISSAO DA REDUCAO Z E VOLUME REMANESCENTE ABORTADO PELO USUARIO"));
            return fimComFalha();
        }
    }
    if (!itens.isEmpty() && caixa_ > 0) {
        if (!QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("W616922051.SET")))) {
            const auto& emita = servicosReducaoZGuardada().emitaCuponsVolumeRemanescente;
            if (HorarioLimiteExcedido() || !emita || emita(caixa_, itens) != 0) {
                if (!dentroTolerancia_) {
                    EmitaBipe();
                    GraveLogC2(QStringLiteral("(i) HOUVE ERRO NO ECF AO REGISTRAR VOLUME REMANESCENTE. VENDA SERA "
                                              "REGISTRADA NO PROXIMO CAIXA QUANDO A TELA DE VENDAS FOR ACESSADA"));
                    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                              QStringLiteral("Houve um erro ao registrar a venda do volume remanescente "
                                                             "apurado. Deseja prosseguir com o processo de emissão da redução "
                                                             "Z? Lembrando que esta diferença será emitida automaticamente no "
                                                             "momento em que a tela de vendas for acessada."),
                                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
                        return fimComFalha();
                }
                GraveLogC2(QStringLiteral("(i) CUPOM FISCAL COM VOLUME REMANESCENTE SERA EMITIDO APOS EMISSAO DA REDUCAO Z"));
                Salve_VolumeRemanescenteParaEmissaoAposZ(itens);
                adiado = true;
            }
        }
    } else if (!itens.isEmpty()) {
        const bool telaVendas = servicosReducaoZGuardada().telaVendasAberta && servicosReducaoZGuardada().telaVendasAberta();
        if (telaVendas || ExisteCaixaAberto()) {
            EmitaBipe();
            GraveLogC2(QStringLiteral("(i) PARA EMISSAO DO CUPOM FISCAL CONTENDO O VOLUME REMANESCENTE E NECESSARIO EXECUTAR A "
                                      "REDUCAO Z NA TELA DE VENDAS."));
            MostreErro(QStringLiteral("ATENÇÃO\r\rPara realizar a emissão do cupom fiscal contendo o volume remanescente "
                                      "(diferença) apurado,\ré necessário executar o procedimento de redução Z dentro da tela "
                                      "de vendas.\r\rPara tal, tecle ENTER sobre o seu caixa e em seguida ALT+F11 quando dentro "
                                      "da tela de vendas."));
            return fimComFalha();
        }
        Salve_VolumeRemanescenteParaEmissaoAposZ(itens);
        GraveLogC2(QStringLiteral("(i) NENHUM CAIXA ABERTO PARA REGISTRO DO VOLUME REMANESCENTE. VENDA SERA REGISTRADA NO "
                                  "PROXIMO CAIXA QUANDO A TELA DE VENDAS FOR ACESSADA"));
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Nenhum caixa está aberto no momento! A diferença apurada será "
                                                        "automaticamente registrada no próximo caixa quando a tela de vendas "
                                                        "for acessada."),
                                         bdOk, mrOk, 0, 5, mrOk);
        adiado = true;
    }
    // A totalizer not written stops the Z: half the nozzles with new totalizers would start
    // the next reading from the wrong place.
    if (!atualizeBicos(true) || (!adiado && !atualizeBicos(false))) {
        GraveLogC2(QStringLiteral("(!) ERRO AO GRAVAR OS ENCERRANTES EM BICOS.DAT *** EMISSAO DA REDUCAO Z INTERROMPIDA ***"));
        MostreErro(QStringLiteral("ERRO ao gravar os encerrantes finais dos bicos (BICOS.DAT)! A Redução Z não será emitida."));
        return fimComFalha();
    }
    libereC2();
    return true;
}

bool ExibaLeitura(int32_t caixa, const FontesEncerrantesZ& fontes) {
    const EstadoMain& m = frmMain();
    if (!m.Config.LeituraBombasAtiva || !estadoCupom().RegrasPAF) return true;
    RecrieHistoricoEncerrantes(fontes);
    // The view-only opening changes nothing, not even a volume pending from an earlier Z.
    if (caixa != CaixaSomenteVisualizacao) ExcluaVolumeRemanescente();
    LeituraEncerrantes leitura(caixa, fontes);
    if (!leitura.processe()) {
        const QString motivo = QStringLiteral("(!) LEITURA DOS ENCERRANTES NAO REALIZADA: ") + leitura.motivo().toUpper();
        if (caixa != CaixaSomenteVisualizacao) GraveLogC2(motivo);
        MostreErro(QStringLiteral("ERRO na leitura dos encerrantes antes da Redução Z: ") + leitura.motivo() +
                   QStringLiteral(".\rA Redução Z não será emitida."));
        return false;
    }
    if (leitura.linhas().isEmpty()) return true;
    if (leitura.dentroTolerancia() && caixa != CaixaSomenteVisualizacao && leitura.confirme()) return true;
    if (!leitura.dentroTolerancia() && caixa != CaixaSomenteVisualizacao)
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("REGISTRO DO VOLUME REMANESCENTE"),
            QStringLiteral("Esta tela exibe na coluna \"Diferença\" o volume remanescente encontrado a partir do resultado "
                           "entre ENCERRANTE FINAL - VENDAS - AFERIÇÕES - ENCERRANTE INICIAL.\rA diferença será emitida em "
                           "cupom fiscal QUE DEVE SER ENTREGUE A ADMINISTRAÇÃO!"),
            bdOk, mrOk, 0, 10, mrOk);
    TfrmReducaoZ_LeituraEncerrantes tela(leitura);
    return operador().exibaModal(tela, QStringLiteral("TfrmReducaoZ_LeituraEncerrantes")) == mrOk;
}
