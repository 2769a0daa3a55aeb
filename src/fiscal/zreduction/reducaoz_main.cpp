#include "fiscal/zreduction/reducaoz_main.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/calculo1.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "registry/arquivos_cadastros.h"

#include <QCoreApplication>
#include <QFile>
#include <Qt>

#include <algorithm>

namespace {

QString milhar(Valor v) { return ValorToTextoMilhar(2, v); }
int32_t inteiro(const QString& t) { return TextoToInteiro(t.trimmed()); }

bool pergunte(const QString& titulo, const QString& texto) {
    EmitaBipe();
    return MostreDialogoMensagem(titulo, texto, mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
}

// The legend of a totalizer code, in the list's words or, mixed, in the inspection's.
QString legendaTotalizador(const QString& codigo, bool inspecao) {
    if (codigo.contains(QLatin1Char(',')))
        return inspecao ? QStringLiteral("ICMS ") + codigo + QStringLiteral("%")
                        : QStringLiteral("ICMS ") + codigo + QStringLiteral("% R$");
    static const QVector<std::array<const char*, 3>> nomes = {
        {"F", "SUBSTITUIÇÃO TRIBUTÁRIA R$", "Substituição tributária R$"},
        {"I", "ISENÇÃO R$", "Isento R$"},
        {"N", "NÃO INCIDÊNCIA R$", "Não incidência R$"},
        {"CANC", "CANCELAMENTOS R$", "Cancelamentos R$"},
        {"DESC", "DESCONTOS R$", "Descontos R$"},
        {"ACRE", "ACRÉSCIMOS R$", "Acréscimos R$"},
        {"ISS", "TOTALIZADOR DE ISS R$", "ISSQN R$"},
    };
    for (const auto& n : nomes)
        if (codigo == QString::fromUtf8(n[0])) return QString::fromUtf8(inspecao ? n[2] : n[1]);
    return codigo;
}

// Entries of REDUCAOZ.IDX from a position; false when the index cannot be read.
bool leiaEntradas(int64_t inicio, int n, QVector<RegReducaoZIDX>& saida, int64_t& total) {
    saida.clear();
    total = 0;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto idx = abraArquivoRegistros(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho, ModoAbertura::Leitura, &falha);
    if (!idx) return falha == FalhaAbertura::Ausente;
    total = idx->quantidade();
    if (total < 0) return false;
    const int64_t k = std::clamp<int64_t>(total - inicio, 0, n);
    if (k == 0) return true;
    QByteArray bytes(int(k * RegReducaoZIDX::Tamanho), '\0');
    if (!idx->posicione(inicio) || !idx->leia(bytes.data(), k)) return false;
    for (int64_t i = 0; i < k; ++i)
        saida.append(RegReducaoZIDX::deBytes(bytes.mid(int(i * RegReducaoZIDX::Tamanho), RegReducaoZIDX::Tamanho)));
    return true;
}

// The first entry of a day, by halving; -1 when the index holds none of that day.
int64_t primeiraEntrada(int32_t dia) {
    auto idx = abraArquivoRegistros(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho, ModoAbertura::Leitura);
    if (!idx) return -1;
    int64_t lo = 0, hi = idx->quantidade();
    RegReducaoZIDX e;
    while (lo < hi) {
        const int64_t meio = lo + (hi - lo) / 2;
        if (!idx->posicione(meio) || !idx->leia(e.dados())) return -1;
        if (e.leia<"DATA">() < dia) lo = meio + 1;
        else hi = meio;
    }
    if (lo >= idx->quantidade() || !idx->posicione(lo) || !idx->leia(e.dados()) || e.leia<"DATA">() != dia) return -1;
    return lo;
}

int64_t totalEntradas() {
    auto idx = abraArquivoRegistros(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho, ModoAbertura::Leitura);
    return idx ? std::max<int64_t>(0, idx->quantidade()) : 0;
}

// The first coupon of an ECF number in file order.
bool ReturnPrimeiroCupomECF(RegCupom& cupom, int32_t ecf) {
    bool achou = false;
    VarraArquivo<LayoutCupom>(ArquivoCupomDAT(), [&](const RegCupom& c, int64_t) {
        if (c.leia<"NUMERO_COO">() > 0 && c.leia<"IDCOPIA">() == ecf) {
            cupom = c;
            achou = true;
        }
        return achou;
    });
    return achou;
}

}  // namespace

QStringList ReducaoZMain::Cabecalhos() {
    return {QStringLiteral("Data"),      QStringLiteral("Cx"),        QStringLiteral("Pri.COO"),
            QStringLiteral("CF.Válidos"), QStringLiteral("Ult.COO"),   QStringLiteral("Reduções"),
            QStringLiteral("Reinícios"), QStringLiteral("Venda Bruta R$"), QStringLiteral("Venda Líquida R$"),
            QStringLiteral("Grande Total R$")};
}

QStringList ReducaoZMain::LinhaLista::colunas() const {
    const RegReducaoZ& r = registro;
    return {DiaSerialToData(dia),
            IntToStrZeros(2, r.leia<"NUMEROECF">()),
            IntToStrZeros(8, r.leia<"PRIMEIROCOO">()),
            IntToStrZeros(6, r.leia<"CUPONSEMITIDOS">() - r.leia<"CUPONSCANCELADOS">()),
            IntToStrZeros(8, r.leia<"ULTIMOCOO">()),
            IntToStrZeros(6, r.leia<"REDUCOES">()),
            IntToStrZeros(4, r.leia<"REINICIOS">()),
            milhar(r.leia<"VENDABRUTA">()),
            milhar(r.leia<"VENDALIQUIDA">()),
            milhar(r.leia<"GTFINAL">())};
}

bool ReducaoZMain::LinhaLista::gerado() const { return existe && registro.leia<"DATAGERACAO">() != 0; }
bool ReducaoZMain::LinhaLista::semVenda() const { return registro.leia<"VENDABRUTA">() == Valor(); }
bool ReducaoZMain::LinhaLista::gtAcima() const {
    return registro.leia<"GTFINAL">() > registro.leia<"GTINICIAL">() + registro.leia<"VENDABRUTA">();
}
bool ReducaoZMain::LinhaLista::adulterado() const { return existe && !ReducaoZ_VerifiqueIntegridade(registro); }

ReducaoZMain::ReducaoZMain() : calculo1_(CalculoAntigoAtivo()) {
    ConcluaMudancaReducaoZ();
    ConcluaAlteracaoECFPendente();
    LimpeMovimentoDoDia();
    ExibaReducaoZ(0);
}

void ReducaoZMain::carregue(int64_t inicio, int selecionar) {
    QVector<RegReducaoZIDX> entradas;
    int64_t total = 0;
    if (!leiaEntradas(std::max<int64_t>(0, inicio), TamanhoPagina, entradas, total))
        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo ") + ArquivoReducaoZIDX() +
                       QStringLiteral("!"));
    inicio_ = std::max<int64_t>(0, inicio);
    linhas_.clear();
    auto dat = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura);
    for (int i = 0; i < entradas.size(); ++i) {
        LinhaLista l;
        l.posicao = inicio_ + i;
        l.dia = entradas[i].leia<"DATA">();
        l.chave = entradas[i].leia<"INDEXFIELD_REDUCAOZ">();
        RegReducaoZ r;
        if (dat && BusqueRegistroPorChave(*dat, l.chave, r) >= 0 && r.chave() == l.chave) {
            l.registro = r;
            l.existe = true;
        }
        linhas_.append(l);
    }
    selecionada_ = linhas_.isEmpty() ? -1 : std::clamp(selecionar, 0, int(linhas_.size()) - 1);
}

void ReducaoZMain::ExibaReducaoZ(int32_t dia) {
    const int64_t posicao = dia > 0 ? primeiraEntrada(dia) : -1;
    if (posicao >= 0) carregue(posicao, 0);
    else {
        const int64_t total = totalEntradas();
        carregue(total - TamanhoPagina, TamanhoPagina);
    }
}

void ReducaoZMain::AtualizeListaReducoes() { carregue(inicio_, selecionada_); }

void ReducaoZMain::selecione(int linha) {
    if (linha >= 0 && linha < linhas_.size()) selecionada_ = linha;
}

int32_t ReducaoZMain::chaveSelecionada() const {
    return selecionada_ >= 0 && selecionada_ < linhas_.size() ? linhas_[selecionada_].chave : 0;
}

QVector<QPair<QString, QString>> ReducaoZMain::totalizadores() const {
    QVector<QPair<QString, QString>> t;
    const int32_t chave = chaveSelecionada();
    if (chave <= 0) return t;
    for (const RegReducaoZAliquota& l : ReturnAliquotasZ(chave))
        t.append({legendaTotalizador(l.leia<"TOTALIZADOR">(), false), milhar(l.leia<"VALOR">())});
    return t;
}

bool ReducaoZMain::tecleLista(int tecla, bool ctrl) {
    const int64_t total = totalEntradas();
    const int ultima = int(linhas_.size()) - 1;
    switch (tecla) {
    case Qt::Key_Home: carregue(0, 0); return true;
    case Qt::Key_End: carregue(total - TamanhoPagina, TamanhoPagina); return true;
    case Qt::Key_PageDown:
        if (selecionada_ == ultima && inicio_ + linhas_.size() < total) carregue(inicio_ + TamanhoPagina, ultima);
        else selecionada_ = ultima;
        return true;
    case Qt::Key_PageUp:
        if (selecionada_ == 0 && inicio_ > 0) carregue(inicio_ - TamanhoPagina, 0);
        else selecionada_ = std::min(0, ultima);
        return true;
    case Qt::Key_Down:
        if (selecionada_ == ultima && inicio_ + linhas_.size() < total) carregue(inicio_ + 1, ultima);
        else selecione(selecionada_ + 1);
        return true;
    case Qt::Key_Up:
        if (selecionada_ == 0 && inicio_ > 0) carregue(inicio_ - 1, 0);
        else selecione(selecionada_ - 1);
        return true;
    case Qt::Key_Insert: IncluaReducaoZ(); return true;
    case Qt::Key_Delete:
        if (chaveSelecionada() == 0) MostreMensagem(QStringLiteral("Selecione um registro válido para ser eliminado!"));
        else ExcluaReducoesZ();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (chaveSelecionada() > 0) ExibaEdicaoReducaoZ(chaveSelecionada());
        return true;
    case Qt::Key_Space: painel_ = Painel::Localizar; return true;
    case Qt::Key_K:
        if (chaveSelecionada() > 0) MostreInformacao(ValidacaoChecksum());
        return true;
    case Qt::Key_N:
        if (!ctrl) return false;
        alteracao = {};
        painel_ = Painel::AlterarECF;
        return true;
    case Qt::Key_F5: AtualizeListaReducoes(); return true;
    case Qt::Key_F8: RecalculeReducaoZ(); return true;
    case Qt::Key_F10:
        if (abraProcessamentoAutomatico) abraProcessamentoAutomatico();
        ExibaReducaoZ(0);
        return true;
    default: return false;
    }
}

// --- Entry of a day ------------------------------------------------------------------------------

void ReducaoZMain::LimpeMovimentoDoDia() {
    const QString caixa = entrada.Caixa;
    entrada = {};
    diaTotalizado = false;
    totaisDia.clear();
    entrada.Caixa = inteiro(caixa) == 0 ? IntToStrZeros(3, frmMain().NumeroPDV) : caixa;
}

void ReducaoZMain::PreenchaProximosValoresECF(int32_t ecf, bool preenchaData) {
    RegCupom primeiro;
    if (!ReturnPrimeiroCupomECF(primeiro, ecf)) {
        if (!preenchaData) MostreInformacao(QStringLiteral("Nenhum cupom fiscal foi emitido até o momento neste ECF!"));
        return;
    }
    RegReducaoZ ultimo;
    if (ReturnUltimaReducaoZ_ByECF(ultimo, ecf)) {
        if (preenchaData) entrada.Data = DiaSerialToData(SomeDiasDiaSerial(ultimo.leia<"DATA">(), 1));
        entrada.Reinicios = IntToStrZeros(3, ultimo.leia<"REINICIOS">());
        entrada.Reducoes = IntToStrZeros(6, ultimo.leia<"REDUCOES">() + 1);
        entrada.GTInicioDia = milhar(ultimo.leia<"GTFINAL">());
        entrada.PriCoo = IntToStrZeros(8, ultimo.leia<"ULTIMOCOO">() + 1);
        entrada.GTInicioHabilitado = false;
        entrada.DataHabilitada = !preenchaData;
    } else {
        if (preenchaData) entrada.Data = primeiro.leia<"DATA">();
        entrada.GTInicioHabilitado = true;
        entrada.DataHabilitada = true;
    }
}

void ReducaoZMain::IncluaReducaoZ() {
    LimpeMovimentoDoDia();
    entrada.GTInicioDia = QStringLiteral("0,00");
    entrada.GTInicioHabilitado = false;
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Obtendo próxima data para lançamento da redução, aguarde..."));
    PreenchaProximosValoresECF(frmMain().NumeroPDV, true);
    frmMain().ProcessandoFechar();
    if (DataValida(entrada.Data)) saiaCampo(QStringLiteral("Data"));
    painel_ = Painel::Entrada;
}

void ReducaoZMain::saiaCampo(const QString& campo) {
    Entrada& e = entrada;
    if (campo == QLatin1String("PriCoo")) e.PriCoo = IntToStrZeros(8, inteiro(e.PriCoo));
    else if (campo == QLatin1String("UltCoo")) {
        e.UltCoo = IntToStrZeros(8, inteiro(e.UltCoo));
        if (inteiro(e.ReducaoCOO) < 1) e.ReducaoCOO = e.UltCoo;
    } else if (campo == QLatin1String("Reducoes")) e.Reducoes = IntToStrZeros(6, inteiro(e.Reducoes));
    else if (campo == QLatin1String("Reinicios")) e.Reinicios = IntToStrZeros(3, inteiro(e.Reinicios));
    else if (campo == QLatin1String("Data")) {
        e.Data = AjusteData(e.Data);
        if (DataValida(e.Data)) {
            if (e.DataEmissaoReducao.trimmed().isEmpty() || !DataValida(e.DataEmissaoReducao)) {
                e.DataEmissaoReducao = e.Data;
                e.HoraEmissaoReducao = QStringLiteral("23:59:59");
            }
            e.NumeroDeSerie = ReturnNumeroSerieECF_ByDia(inteiro(e.Caixa), DataToDiaSerial(e.Data));
        }
    } else if (campo == QLatin1String("Caixa")) {
        PreenchaProximosValoresECF(inteiro(e.Caixa), false);
        e.Caixa = IntToStrZeros(3, inteiro(e.Caixa));
        if (DataValida(e.Data)) e.NumeroDeSerie = ReturnNumeroSerieECF_ByDia(inteiro(e.Caixa), DataToDiaSerial(e.Data));
    } else if (campo == QLatin1String("GTInicioDia")) e.GTInicioDia = FormateTextoMilhar(e.GTInicioDia, 2);
    else if (campo == QLatin1String("GTFimDia")) e.GTFimDia = FormateTextoMilhar(e.GTFimDia, 2);
    else if (campo == QLatin1String("DataEmissaoReducao")) e.DataEmissaoReducao = AjusteData(e.DataEmissaoReducao);
    else if (campo == QLatin1String("HoraEmissaoReducao"))
        e.HoraEmissaoReducao = AjusteHoraCompletaDigitada(e.HoraEmissaoReducao);
    else if (campo == QLatin1String("ReducaoCOO")) {
        e.ReducaoCOO = IntToStrZeros(8, inteiro(e.ReducaoCOO));
        if (inteiro(e.UltCoo) < 1) e.UltCoo = e.ReducaoCOO;
    }
}

bool ReducaoZMain::ValideMovimentoDoDia() {
    Entrada& e = entrada;
    if (!DataValida(e.Data)) {
        MostreInformacao(QStringLiteral("Data da movimentação inválida!"));
        return false;
    }
    const int32_t dia = DataToDiaSerial(e.Data);
    if (ExisteReducaoZ_DataECF(dia, inteiro(e.Caixa), inteiro(e.Cod))) {
        MostreInformacao(QStringLiteral("Esta data já foi processada anteriormente!"));
        return false;
    }
    e.NumeroDeSerie = ReturnNumeroSerieECF_ByDia(inteiro(e.Caixa), dia);
    const int32_t pri = inteiro(e.PriCoo), ult = inteiro(e.UltCoo), cooZ = inteiro(e.ReducaoCOO);
    if (cooZ < pri) {
        MostreInformacao(QStringLiteral("Número COO da redução Z NÃO pode ser inferior ao número do primeiro cupom "
                                        "emitido no dia!"));
        return false;
    }
    if (cooZ > ult + 1) {
        MostreInformacao(QStringLiteral("Número COO da redução Z NÃO deve ser superior a ") + QString::number(ult + 1) +
                         QStringLiteral("!"));
        return false;
    }
    const int32_t diaEmissao = DataToDiaSerial(e.DataEmissaoReducao);
    if (diaEmissao != dia && diaEmissao != dia + 1 &&
        !pergunte(QStringLiteral("ATENÇÃO"), QStringLiteral("A redução Z do movimento do dia ") + e.Data +
                                                 QStringLiteral(" for realmente emitida em ") + e.DataEmissaoReducao +
                                                 QStringLiteral("?")))
        return false;
    e.HoraEmissaoReducao = AjusteHoraCompletaDigitada(e.HoraEmissaoReducao);
    if (pri == 0) {
        MostreInformacao(QStringLiteral("Número do primeiro cupom fiscal emitido no dia inválido!"));
        return false;
    }
    if (ult == 0) {
        MostreInformacao(QStringLiteral("Número do último cupom fiscal emitido no dia inválido!"));
        return false;
    }
    if (ult < pri && !pergunte(QStringLiteral("Reinício"),
                               QStringLiteral("Número sequencial do último cupom fiscal inferior ao número do "
                                              "primeiro!\rHouve realmente um reinício do contador?")))
        return false;
    return true;
}

bool ReducaoZMain::RegistreMovimento() {
    if (!ValideMovimentoDoDia()) return false;
    Entrada& e = entrada;
    if (calculo1_) {
        TotaisCalculo1 t;
        if (!TotalizeMovimentoDoDiaCalculo1(inteiro(e.Caixa), inteiro(e.Reinicios), inteiro(e.Reducoes),
                                            inteiro(e.UltCoo), inteiro(e.PriCoo), TextoToValor(e.GTInicioDia), e.Data,
                                            t)) {
            MostreMensagem(QStringLiteral("Erro ao gerar movimentação do dia!"));
            return false;
        }
        calculado_ = t.registro;
        linhasCalculadas_ = t.linhas;
        totaisDia.clear();
        for (const auto& [legenda, valor] : t.resumo)
            totaisDia.append({legenda.isEmpty() ? legenda : legendaTotalizador(legenda, true), valor});
        diaTotalizado = true;
        e.GTFimDia = milhar(t.registro.leia<"GTFINAL">());
        return true;
    }
    MovimentoDoDia m;
    const bool montado =
        MonteMovimentoDoDia(e.Data, inteiro(e.PriCoo), HorarioToSegundos(e.HoraEmissaoReducao),
                            DataToDiaSerial(e.DataEmissaoReducao), inteiro(e.ReducaoCOO), inteiro(e.Caixa),
                            inteiro(e.Reinicios), inteiro(e.Reducoes), inteiro(e.UltCoo), TextoToValor(e.GTInicioDia), m);
    int32_t chave = 0;
    if (montado) chave = RegistreNovaReducaoZ(m.registro, m.linhas, true);
    if (chave <= 0) {
        if (m.falhaLeitura)
            MostreErro(QStringLiteral("ERRO\r\rNão foi possível ler os arquivos de cupons fiscais! O movimento do dia ") +
                       e.Data + QStringLiteral(" NÃO foi gerado."));
        else
            MostreErro(QStringLiteral("Movimento do dia ") + e.Data + QStringLiteral(" NÃO foi gerado!"));
        MostreMensagem(QStringLiteral("Erro ao gerar movimentação do dia!"));
        return false;
    }
    const QString data = e.Data;
    ExibaReducaoZ(0);
    LimpeMovimentoDoDia();
    painel_ = Painel::Lista;
    MostreInformacao(QStringLiteral("Movimento do dia ") + data + QStringLiteral(" registrado com sucesso!"));
    return true;
}

bool ReducaoZMain::SalveMovimento() {
    if (!calculo1_ || painel_ != Painel::Entrada || !ValideMovimentoDoDia()) return false;
    const Entrada& e = entrada;
    if (!diaTotalizado || linhasCalculadas_.isEmpty()) {
        MostreMensagem(QStringLiteral("Movimento do dia não processado!"));
        return false;
    }
    const Valor gtFim = TextoToValor(e.GTFimDia);
    if (gtFim < calculado_.leia<"GTFINAL">()) {
        MostreMensagem(QStringLiteral("Valor do Grande Total no final do dia inválido!\rValor calculado: R$ ") +
                       milhar(calculado_.leia<"GTFINAL">()));
        return false;
    }
    if (!pergunte(QStringLiteral("Confirmando resultados"),
                  QStringLiteral("Certifique-se de que os resultados exibidos são iguais aos valores impressos na "
                                 "Redução Z de ") +
                      e.Data + QStringLiteral("!\r\rConfirma registro da movimentação do dia ") + e.Data +
                      QStringLiteral("?")))
        return false;
    RegReducaoZ r = calculado_;
    r.grave<"DATAGERACAO">(ReturnDiaSerialHoje());
    r.grave<"GTFINAL">(gtFim);
    r.grave<"COOREDUCAOZ">(inteiro(e.ReducaoCOO));
    r.grave<"DTEMISSAOREDUCAOZ">(DataToDiaSerial(e.DataEmissaoReducao));
    r.grave<"HREMISSAOREDUCAOZ">(HorarioToSegundos(e.HoraEmissaoReducao));
    QVector<LinhaTotalizadorZ> linhas = linhasCalculadas_;
    // A final grand total above the day's sales is booked as cancellations.
    const Valor excesso = gtFim - (r.leia<"GTINICIAL">() + r.leia<"VENDABRUTA">());
    if (excesso > Valor())
        for (LinhaTotalizadorZ& l : linhas)
            if (l.codigo == QLatin1String("CANC")) l.valor += excesso;
    frmMain().MostrarStatus(QStringLiteral("Salvando Informações, Aguarde..."));
    const int32_t chave = RegistreNovaReducaoZ(r, linhas, true);
    frmMain().MostrarStatus(QString());
    if (chave <= 0) {
        MostreErro(chave == RegistroNovoZ::Duplicado ? QStringLiteral("Esta data já foi processada anteriormente!")
                                                     : QStringLiteral("Erro ao salvar informações no arquivo REDUCAOZ.DAT!"));
        return false;
    }
    LimpeMovimentoDoDia();
    ExibaReducaoZ(0);
    painel_ = Painel::Lista;
    return true;
}

bool ReducaoZMain::SalveEdicao() {
    if (!calculo1_ || painel_ != Painel::Edicao) return false;
    if (inteiro(ReturnValorEdicao(QStringLiteral("CUPONSVALIDOS"))) < 0) {
        MostreMensagem(QStringLiteral("Número de cupons válidos inválido!"));
        return false;
    }
    RegReducaoZ r;
    bool ok = ReturnReducaoZ_ByIndexField(r, chaveEdicao);
    if (ok) {
        frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Atualizando informações, aguarde..."));
        const auto valor = [&](const char* id) { return TextoToValor(ReturnValorEdicao(QString::fromLatin1(id))); };
        const auto numero = [&](const char* id) { return inteiro(ReturnValorEdicao(QString::fromLatin1(id))); };
        r.grave<"DATAGERACAO">(ReturnDiaSerialHoje());
        r.grave<"VENDABRUTA">(valor("VENDABRUTA"));
        r.grave<"VENDALIQUIDA">(valor("VENDALIQUIDA"));
        r.grave<"GTFINAL">(valor("GTFINAL"));
        r.grave<"REDUCOES">(numero("REDUCOES"));
        r.grave<"REINICIOS">(numero("REINICIOS"));
        r.grave<"PRIMEIROCOO">(numero("PRIMEIROCOO"));
        r.grave<"ULTIMOCOO">(numero("ULTIMOCOO"));
        r.grave<"CUPONSEMITIDOS">(numero("CUPONSEMITIDOS"));
        r.grave<"CUPONSCANCELADOS">(numero("CUPONSCANCELADOS"));
        QVector<LinhaTotalizadorZ> linhas;
        for (const LinhaEdicao& l : edicao)
            if (l.marca == QLatin1String("VALOR VENDA")) linhas.append({l.identificador, TextoToValor(l.valor)});
        // The record, its lines and the later days' grand totals in one change.
        ok = SubstituaReducaoZ(r, linhas);
        frmMain().ProcessandoFechar();
    }
    if (!ok) {
        MostreMensagem(QStringLiteral("Erro ao salvar informações em disco!"));
        return false;
    }
    AtualizeListaReducoes();
    painel_ = Painel::Lista;
    return true;
}

// --- Deletion ------------------------------------------------------------------------------------

void ReducaoZMain::ExcluaReducoesZ() {
    const int32_t chave = chaveSelecionada();
    if (chave == 0) {
        MostreMensagem(QStringLiteral("Selecione um registro válido para ser eliminado!"));
        return;
    }
    if (!QFile::exists(ArquivoDados(QStringLiteral("W6169EZ03.ON")))) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rExclusão dos registros de redução Z NÃO permitida!"));
        return;
    }
    RegReducaoZ selecionado;
    if (!ReturnReducaoZ_ByIndexField(selecionado, chave)) {
        MostreMensagem(QStringLiteral("Selecione um registro válido para ser excluído!"));
        return;
    }
    const QString data = DiaSerialToData(linhas_[selecionada_].dia);
    if (!pergunte(QStringLiteral("Exclusão de registro(s)"),
                  QStringLiteral("Deseja realmente excluir as movimentações registradas a partir do dia ") + data +
                      QStringLiteral("?")))
        return;
    OpcoesTravaRede opcoes;
    opcoes.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("ReducaoZ"), opcoes);
    if (!trava) return;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Lendo registro de movimentações do dia ") + data + QStringLiteral(", aguarde..."));
    QVector<RegReducaoZ> posteriores;
    LeiaReducoesZ(selecionado.leia<"DATA">(), 99999999, selecionado.leia<"NUMEROECF">(), posteriores);
    QCoreApplication::processEvents();
    // A key pressed while the records were being read offers to stop before anything goes.
    if (m.ProcessandoTeclaPressionada() &&
        MostreDialogoMensagem(QStringLiteral("Cancelamento do processo!"), QStringLiteral("Deseja cancelar o processo em andamento?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) == mrYes) {
        m.ProcessandoFechar();
        painel_ = Painel::Lista;
        return;
    }
    QVector<int32_t> chaves;
    for (auto it = posteriores.crbegin(); it != posteriores.crend(); ++it) chaves.append(it->chave());
    m.ProcessandoFechar();
    if (!chaves.isEmpty()) {
        m.ProcessandoAbrir(QStringLiteral("Excluindo informações, aguarde...\rRegistros a excluir: ") +
                           QString::number(chaves.size()));
        const bool excluidos = ExcluaRegistrosZ(chaves);
        m.ProcessandoProgresso(100);
        m.ProcessandoFechar();
        if (!excluidos) MostreMensagem(QStringLiteral("Alguns erros em disco ocorreram ao eliminar o registro selecionado!"));
    }
    frmMain().CaixaLog(0, QStringLiteral("Reduções Z do ECF ") + QString::number(selecionado.leia<"NUMEROECF">()) +
                              QStringLiteral(" excluídas a partir de ") + data + QStringLiteral(": ") +
                              QString::number(chaves.size()) + QStringLiteral(" registro(s)."));
    LimpeMovimentoDoDia();
    ExibaReducaoZ(0);
    painel_ = Painel::Lista;
}

// --- Inspection ----------------------------------------------------------------------------------

bool ReducaoZMain::ExibaEdicaoReducaoZ(int32_t chave) {
    RegReducaoZ r;
    if (!ReturnReducaoZ_ByIndexField(r, chave)) return false;
    edicao.clear();
    const auto linha = [&](const char* legenda, const char* id, const QString& valor, const QString& marca = {}) {
        edicao.append({QString::fromUtf8(legenda), valor, QString::fromLatin1(id), valor, marca});
    };
    if (r.leia<"DTEMISSAOREDUCAOZ">() > 0)
        linha("Data de emissão da Redução Z", "DTEMISSAOREDUCAOZ", DiaSerialToData(r.leia<"DTEMISSAOREDUCAOZ">()));
    if (r.leia<"HREMISSAOREDUCAOZ">() > 0)
        linha("Hora de emissão da Redução Z", "HREMISSAOREDUCAOZ", SegundosToHora(r.leia<"HREMISSAOREDUCAOZ">()));
    if (r.leia<"COOREDUCAOZ">() > 0)
        linha("Número COO da Redução Z", "COOREDUCAOZ", IntToStrZeros(6, r.leia<"COOREDUCAOZ">()));
    linha("Grande Total no início do dia", "GTINICIAL", milhar(r.leia<"GTINICIAL">()));
    linha("Venda bruta R$", "VENDABRUTA", milhar(r.leia<"VENDABRUTA">()));
    linha("Venda líquida R$", "VENDALIQUIDA", milhar(r.leia<"VENDALIQUIDA">()));
    linha("Grande Total no fim do dia R$", "GTFINAL", milhar(r.leia<"GTFINAL">()));
    linha("Primeiro cupom do dia", "PRIMEIROCOO", QString::number(r.leia<"PRIMEIROCOO">()));
    linha("Cupons fiscais emitidos", "CUPONSEMITIDOS", QString::number(r.leia<"CUPONSEMITIDOS">()));
    linha("Cupons fiscais cancelados", "CUPONSCANCELADOS", QString::number(r.leia<"CUPONSCANCELADOS">()));
    linha("Cupons fiscais válidos", "CUPONSVALIDOS",
          QString::number(r.leia<"CUPONSEMITIDOS">() - r.leia<"CUPONSCANCELADOS">()));
    linha("Último cupom do dia", "ULTIMOCOO", QString::number(r.leia<"ULTIMOCOO">()));
    linha("Contador de reduções", "REDUCOES", QString::number(r.leia<"REDUCOES">()));
    linha("Contador de reinícios", "REINICIOS", QString::number(r.leia<"REINICIOS">()));
    for (const RegReducaoZAliquota& l : ReturnAliquotasZ(chave)) {
        const QString codigo = l.leia<"TOTALIZADOR">();
        const QString valor = milhar(l.leia<"VALOR">());
        edicao.append({legendaTotalizador(codigo, true), valor, codigo, valor, QStringLiteral("VALOR VENDA")});
    }
    chaveEdicao = chave;
    serieEdicao = r.leia<"NUMEROSERIEECF">();
    tituloEdicao = QStringLiteral("  Movimentação do dia ") + DiaSerialToData(r.leia<"DATA">()) + QStringLiteral(".");
    painel_ = Painel::Edicao;
    return true;
}

void ReducaoZMain::EditeValorEdicao() {
    MostreInformacao(QStringLiteral("ATENÇÃO\r\rEDIÇÕES dos valores da Redução Z NÃO são permitidas pois gerarão "
                                    "inconsistência entre os registro 60M, 60A e 60I, 60R, 60D."));
}

QString ReducaoZMain::ReturnValorEdicao(const QString& identificador) const {
    for (const LinhaEdicao& l : edicao)
        if (l.identificador == identificador.toUpper()) return l.valor;
    return {};
}

void ReducaoZMain::DesfacaEdicao(int linha) {
    if (linha < 0 || linha >= edicao.size()) return;
    edicao[linha].valor = edicao[linha].original;
    RecalculeEdicaoReducaoZ();
}

void ReducaoZMain::RecalculeEdicaoReducaoZ() {
    Valor bruta, canc, desc, iss;
    for (const LinhaEdicao& l : edicao) {
        if (l.marca != QLatin1String("VALOR VENDA")) continue;
        const Valor v = TextoToValor(l.valor);
        bruta += v;
        if (l.identificador == QLatin1String("CANC")) canc = v;
        else if (l.identificador == QLatin1String("DESC")) desc = v;
        else if (l.identificador == QLatin1String("ISS")) iss = v;
    }
    const Valor liquida = bruta - desc - canc - iss;
    Valor gtInicial;
    for (const LinhaEdicao& l : edicao)
        if (l.identificador == QLatin1String("GTINICIAL")) gtInicial = TextoToValor(l.original);
    const auto grave = [&](const char* id, const QString& valor) {
        for (LinhaEdicao& l : edicao)
            if (l.identificador == QLatin1String(id)) l.valor = valor;
    };
    grave("VENDABRUTA", milhar(bruta));
    grave("VENDALIQUIDA", milhar(liquida));
    grave("GTFINAL", milhar(gtInicial + bruta));
    grave("CUPONSVALIDOS", QString::number(inteiro(ReturnValorEdicao(QStringLiteral("CUPONSEMITIDOS"))) -
                                           inteiro(ReturnValorEdicao(QStringLiteral("CUPONSCANCELADOS")))));
}

// --- Recalculation -------------------------------------------------------------------------------

bool ReducaoZMain::RecalculeReducaoZ() {
    const int32_t chave = chaveSelecionada();
    if (chave <= 0) {
        MostreMensagem(QStringLiteral("Selecione um registro válido para recálculo!"));
        return false;
    }
    RegReducaoZ armazenado;
    if (!ReturnReducaoZ_ByIndexField(armazenado, chave)) {
        MostreMensagem(QStringLiteral("Não foi possível abrir as informações do registro de redução Z selecionado!"));
        return false;
    }
    const QString data = DiaSerialToData(armazenado.leia<"DATA">());
    MovimentoDoDia novo;
    if (!RecalculeMovimentoDoDia(armazenado, novo)) {
        MostreErro(QStringLiteral("Não foi possível REGERAR os totais da redução Z do dia ") + data + QStringLiteral("!"));
        return false;
    }
    const Valor diferenca = novo.registro.leia<"GTFINAL">() - armazenado.leia<"GTFINAL">();
    if (diferenca != Valor()) {
        if (!pergunte(QStringLiteral("ATENÇÃO"), QStringLiteral("Redução Z recalculada.\rEncontrada diferença de R$ ") +
                                                     milhar(diferenca) + QStringLiteral(".") + QStringLiteral("\r") +
                                                     QStringLiteral("Confirma regravação desta redução?")))
            return false;
    } else {
        MostreInformacao(QStringLiteral("Nenhuma diferença foi encontrada!"));
    }
    // Rewritten in place with its later days' grand totals, in one change.
    if (!SubstituaReducaoZ(novo.registro, novo.linhas)) {
        MostreErro(QStringLiteral("Erro em disco ao registrar informações atualizadas da redução Z!"));
        return false;
    }
    AtualizeListaReducoes();
    return true;
}

// --- Search --------------------------------------------------------------------------------------

void ReducaoZMain::Localize(const QString& data) {
    const QString ajustada = AjusteData(data);
    painel_ = Painel::Lista;
    if (DataValida(ajustada)) ExibaReducaoZ(DataToDiaSerial(ajustada));
}

// --- Coupons moved between ECF numbers ----------------------------------------------------------

QString ReducaoZMain::ValideAlteracaoECF() {
    const AlteracaoECF& a = alteracao;
    const auto falhe = [](const char* campo, const char* texto) {
        MostreInformacao(QString::fromUtf8(texto));
        return QString::fromLatin1(campo);
    };
    if (!PeriodoValido(AjusteData(a.DataINI), AjusteData(a.DataFIM))) return falhe("DataINI", "Período informado inválido!");
    if (inteiro(a.CupomIni) == 0) return falhe("CupomIni", "Cupom fiscal inicial inválido!");
    if (inteiro(a.CupomFim) == 0) return falhe("CupomFim", "Cupom fiscal final inválido!");
    if (inteiro(a.ECFDe) == 0) return falhe("ECFDe", "ECF inválido!");
    if (inteiro(a.ECFPara) == 0) return falhe("ECFPara", "ECF inválido!");
    if (inteiro(a.CupomFim) < inteiro(a.CupomIni))
        return falhe("CupomIni", "Cupom fiscal inicial não pode ser superior ao final!");
    return {};
}

bool ReducaoZMain::SalveAlteracaoECF() {
    if (!ValideAlteracaoECF().isEmpty()) return false;
    const QString ini = AjusteData(alteracao.DataINI), fim = AjusteData(alteracao.DataFIM);
    if (!pergunte(QStringLiteral("ATENÇÃO"),
                  QStringLiteral("Confirma a troca do número do ECF nos cupons fiscais emitidos no período de ") + ini +
                      QStringLiteral(" até ") + fim + QStringLiteral("?")))
        return false;
    const bool ok = AltereECFCupons(DataToDiaSerial(ini), DataToDiaSerial(fim), inteiro(alteracao.ECFPara),
                                    inteiro(alteracao.ECFDe), inteiro(alteracao.CupomFim), inteiro(alteracao.CupomIni));
    if (ok) MostreInformacao(QStringLiteral("O arquivo de cupons foi atualizado com sucesso."));
    else MostreErro(QStringLiteral("Erro ocorrido ao atualizar o arquivo de cupons."));
    painel_ = Painel::Lista;
    return ok;
}

QString ReducaoZMain::ValidacaoChecksum() const {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) return {};
    const RegReducaoZ& r = linhas_[selecionada_].registro;
    return QStringLiteral("Validação do CheckSUM: \rOriginal: ") + QString::number(r.leia<"CHECKSUM">()) +
           QStringLiteral("\r") + QStringLiteral("Calculado: ") + QString::number(ReducaoZ_CalculeCodigoVerificacao(r));
}
