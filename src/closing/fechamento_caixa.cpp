#include "cash/movimentos/saques_frota.h"
#include "closing/fechamento_caixa.h"

#include "cash/bd_caixa.h"
#include "partners/correntista/transacoes_correntista.h"
#include "cash/caixas.h"
#include "cash/fechamento/opcoes_fechamento.h"
#include "cash/impressora_caixa.h"
#include "cash/fechamento/cheques_troco_fechamento.h"
#include "cash/fechamento/conferencia_encerrantes.h"
#include "cash/fechamento/contagem_estoque.h"
#include "cash/fechamento/encerrantes_esperados.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "closing/exportacao/exportacoes_pendentes.h"
#include "closing/valores_detalhados.h"
#include "cash/lancamentos.h"
#include <QDir>
#include "common/abertura_pdf.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/config_caixa.h"
#include "cash/costuras_cash.h"
#include "closing/relatorio/relatorio_impressao.h"
#include "cash/turnos.h"
#include "closing/forms/frmvendas_fechamento_caixa_alertaabastecimentodifencerrante.h"
#include "coupon/opn.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/pagamento/pagamento_cliente.h"
#include "partners/exports/exportacao_terceiros.h"
#include "payment/confirmacoes_fechamento.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/costuras.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bdaut.h"
#include "data/regs_flags.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "food/limpeza_contas.h"
#include "fiscal/menufiscal/controle_encerrantes.h"
#include "printers/impfiscal.h"
#include "pumps/abastecimentos_pendentes_caixa.h"
#include "pumps/agenda_precos.h"
#include "pumps/automacao_bicos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/encerrantes_reducao_z.h"
#include "pumps/lista_abastecimentos.h"

#include <QFile>
#include <QHash>

namespace {

FechamentoCaixa* g_fechamento = nullptr;

const QChar Fe(0xFE);
// The largest totalizer the entry takes: 99.999.999,999 litres.
const Valor EncerranteLimite = Valor::deBruto(999999999990);

QString milhar3(Valor v) { return ValorToTextoMilhar(3, v); }

QString arquivoBicos() { return caminho(frmMain().PastaDados, QStringLiteral("BICOS.DAT")); }

bool bicosAcessiveis() { return abraArquivoRegistros(arquivoBicos(), RegBico::Tamanho, ModoAbertura::Leitura) != nullptr; }

int perguntaFech(const QString& titulo, const QString& texto) {
    return MostreDialogoMensagem(titulo, texto, mtConfirmation, 0, mrNo, mbYes | mbNo);
}

// The nozzle's totalizers as they stood before this shift's closing: an attempt of it that was
// cut short may have moved the nozzle already, and its record of the shift says from where.
void encerrantesAntesDoFechamento(const RegBico& bico, const QList<RegEncerranteCaixa>& gravados, Valor& inicial,
                                  Valor& sistema) {
    inicial = bico.leia<"EncerranteInicial">();
    sistema = bico.leia<"EncerranteAtual">();
    for (const RegEncerranteCaixa& g : gravados)
        if (g.leia<"CodigoPemu">() == bico.leia<"CodigoPemu">() && g.leia<"EncerranteFinal">() == sistema &&
            inicial == sistema) {
            inicial = g.leia<"EncerranteInicial">();
            sistema = g.leia<"EncerranteSistema">();
        }
}

Valor precoProdutoFech(int32_t produto) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                  ModoAbertura::Leitura);
    RegProduto p;
    if (!a || produto <= 0 || BusqueRegistroPorChave(*a, produto, p) < 0) return {};
    return p.leia<"VENDAFINAL">();
}

QStringList SepareCamposFech(const QString& linha) {
    QStringList campos;
    for (int i = linha.indexOf(Fe); i >= 0;) {
        const int fim = linha.indexOf(Fe, i + 1);
        if (fim < 0) break;
        campos << linha.mid(i + 1, fim - i - 1);
        i = linha.indexOf(Fe, fim + 1);
    }
    return campos;
}

QString simNao(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

QStringList cabecalhoLogEncerrantes(const FechamentoCaixa& f) {
    const EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    QString titulos = AlinheTextoEsquerda(QStringLiteral("BICO"), 24);
    for (const char* t : {"ENC. INICIAL", "DAT VOL.VENDA", "FB VOL.VENDA BICO C", "FB VOL.VENDA BICO T",
                          "FB VOL.AUT BICO C", "FB VOL.AUT BICO T", "DAT ENC.FINAL", "FB ENC.FINAL AUT", "FB ENC.FINAL"})
        titulos += AlinheTextoDireita(QString::fromLatin1(t), 20);
    return {QStringLiteral(" "),
            QStringLiteral("ENCERRAMENTO DO CAIXA ") + f.Caixa,
            QStringLiteral("  INDEXFIELD  ") + QString::number(f.CodigoCaixa),
            QStringLiteral("  RESPONSAVEL ") + f.Func,
            QStringLiteral("  ABERTURA    ") + f.CaixaREG.leia<"DATA_ABERTURA">(),
            QStringLiteral("  SOLICITACAO ") + ReturnDataAtual() + QLatin1Char(' ') + ReturnHoraAtual(),
            QStringLiteral("  ENCERRANTE FIREBIRD ATIVADO? ") + simNao(c.EncerranteFirebirdAtivado),
            QStringLiteral("  DIFERENCA DE ENCERRANTES? ") + simNao(c.ControleDiferencaEncerrantes),
            QStringLiteral("  EMISSAO AUTOMATICA DIFERENCA? ") + simNao(c.ImprimirCupomDiferencaEncerrantes),
            QStringLiteral("  LEITURA ENCERRANTES FECHAMENTO? ") + simNao(c.LeituraEncerrantesFechamento),
            QStringLiteral("  FLAG LEITURA ENCERRANTES FECHAMENTO? ") +
                simNao(QFile::exists(caminho(e.PastaDados, QStringLiteral("MCFSEC.SET")))),
            QStringLiteral("  FECHAMENTO SEM PENDENCIAS? ") + QString::number(f.CaixaREG.leia<"CAIXA">()),
            c.TurnosEncerramento,
            QStringLiteral(" "),
            titulos,
            QString(204, QLatin1Char('-'))};
}

// A nozzle's line of the totalizer log: the list's values beside the database's.
QString linhaLogEncerrantes(const LinhaBicoFechamento& l, const QStringList& fb) {
    const auto v = [&fb](int i) { return TextoToValor3Dec(fb.value(i)); };
    const auto voltas = [&l](Valor x) { return l.Maximo.bruto() > 0 && x > l.Maximo ? x - l.Maximo : x; };
    const auto so = [](const QString& t, bool pontuacao) {
        QString r;
        for (const QChar ch : t)
            if (ch.isDigit() || (pontuacao && (ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == QLatin1Char('-'))))
                r += ch;
        return r;
    };
    const Valor aferido = v(CampoEncerranteFB::Aferido);
    const Valor vendidoDesdeInicio = v(CampoEncerranteFB::VendidoDesdeInicio) + aferido;
    const Valor finalVendas = voltas(v(CampoEncerranteFB::FinalVendas));
    QString linha = AlinheTextoEsquerda(IntToStrZeros(3, l.Numero), 4) + AlinheTextoEsquerda(l.Descricao, 20);
    for (const QString& t :
         {so(l.textoInicial(), true), so(l.textoVolume(), true),
          ValorToTexto3Dec(v(CampoEncerranteFB::Vendido) + aferido), ValorToTexto3Dec(vendidoDesdeInicio),
          ValorToTexto3Dec(v(CampoEncerranteFB::Automacao) + aferido),
          ValorToTexto3Dec(v(CampoEncerranteFB::AutomacaoDesdeInicio) + aferido), so(l.textoSistema(), false),
          ValorToTexto3Dec(voltas(v(CampoEncerranteFB::FinalAutomacao))), ValorToTexto3Dec(finalVendas)})
        linha += AlinheTextoDireita(t, 20);
    if (l.Volume != vendidoDesdeInicio) linha += QStringLiteral("?V ");
    if (l.Sistema != finalVendas) linha += QStringLiteral("?Ef");
    return linha;
}

const QString MensagemVendasDuranteFechamento = QString::fromUtf8(
    "ATENÇÃO\r\rVendas foram realizadas pelos terminais da rede DURANTE o processo de fechamento do caixa, "
    "impossibilitando sua conclusão!\rPor favor, oriente os operadores a registrarem TODAS as vendas ANTES do "
    "início de seu fechamento!");

}  // namespace

FechamentoCaixa::FechamentoCaixa() { g_fechamento = this; }

FechamentoCaixa::~FechamentoCaixa() {
    if (!fechado_) FormClose();
    if (g_fechamento == this) g_fechamento = nullptr;
}

FechamentoCaixa* FechamentoCaixa::instancia() { return g_fechamento; }

void FechamentoCaixa::mudou() {
    if (aoMudar) aoMudar();
}

// ------------------------------------------------------------------ loading

int FechamentoCaixa::CarregueTurno(int32_t turno) {
    EstadoMain& e = frmMain();
    ConfigFechamento& c = configFechamento();
    CodigoCaixa = turno;
    if (!CaixaTotalAberto(turno, CaixaREG)) {
        e.MostrarStatus({});
        LibereArquivoFechamento();
        MostreMensagem(QString::fromUtf8("Não Foi Possível Abrir as Informações do Caixa Aberto Solicitado!"));
        return 0;
    }
    e.ProcessandoAbrirSemBarra(QString::fromUtf8("Obtendo informações para o fechamento do caixa, aguarde..."));
    RegCaixa registro;
    Caixa = LeiaRegCaixa(CaixaREG.leia<"CAIXA">(), registro) ? registro.leia<"DESCRICAO">()
                                                             : QStringLiteral("(Erro ao Fazer Leitura em Disco)");
    FuncionarioCaixa funcionario;
    Func = cadastrosCaixa().funcionarioPorIndice(CaixaREG.leia<"RESPONSAVEL">(), funcionario)
               ? funcionario.Nome
               : QStringLiteral("(Erro ao Fazer Leitura em Disco)");
    MaosVisivel = c.ExibirValorEmMaos;

    Valor saidas, suprimentos, recebimentos, vendasLancadas, itens;
    QList<RegLancamentoCaixa> lancamentos;
    if (turno < PrimeiroCodigoTurnoTabela) {
        if (PosicaoLancamentosCaixa(turno) < 0) {
            LibereArquivoFechamento();
            e.ProcessandoFechar();
            MostreMensagem(QString::fromUtf8("Não Foi Possível Encontrar Lancamentos Deste Caixa!"));
            feche();
            return 0;
        }
    }
    if (!LeiaLancamentosTurno(turno, lancamentos)) {
        LibereArquivoFechamento();
        e.ProcessandoFechar();
        MostreMensagem(QString::fromUtf8("Erro em Disco Ao Abrir Arquivo de Lançamentos!"));
        feche();
        return 0;
    }
    const int copiados = turno < PrimeiroCodigoTurnoTabela ? 0 : lancamentos.size();
    auto itensArquivo = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")),
                                             RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    const int64_t totalItens = itensArquivo ? itensArquivo->quantidade() : 0;
    RegCupomProduto item;
    // What came in (or went out) in cards and other forms is in the totals, not in the drawer.
    Valor foraDinheiro;
    for (const RegLancamentoCaixa& l : lancamentos) {
        const Valor valor = l.leia<"VALOR">();
        switch (l.leia<"TIPO">()) {
        case TipoLancamento::Saida:
            saidas += valor;
            foraDinheiro -= ParteForaDinheiroLancamento(l);
            break;
        case TipoLancamento::Suprimento:
            suprimentos += valor;
            foraDinheiro += ParteForaDinheiroLancamento(l);
            break;
        case TipoLancamento::PagamentoConta:
            recebimentos += valor;
            foraDinheiro += ParteForaDinheiroLancamento(l);
            break;
        case TipoLancamento::Venda: {
            vendasLancadas += valor;
            foraDinheiro += ParteForaDinheiroLancamento(l);
            if (!itensArquivo) break;
            const int32_t cupom = l.leia<"CODIGO_TIPO">();
            for (int32_t p = BusqueRegistroPorChave(*itensArquivo, cupom, item); p >= 0 && p < totalItens; ++p) {
                if (!itensArquivo->posicione(p) || !itensArquivo->leia(item.dados())) {
                    MostreMensagem(QString::fromUtf8("Erro de Leitura em Disco! Tecle ENTER para Continuar!"));
                    continue;
                }
                if (item.chave() != cupom) break;
                if (!item.leia<"CANCELADO">() && item.leia<"TIPOITEM">() <= 2) itens += item.leia<"TOTAL">();
            }
            break;
        }
        default: break;
        }
    }
    itensArquivo.reset();

    CarregueBicos();
    pagina = Pagina::Encerrantes;
    if (c.InventarioFechamento != 0) {
        ConfigContagemEstoque config = LeiaConfigContagemEstoque();
        config.Modo = c.InventarioFechamento;
        contagem_ = std::make_unique<ContagemEstoque>(config);
        contagem_->CarregueContagemEstoque(turno);
        pagina = Pagina::Produtos;
    }
    if (c.AutomacaoBombas) {
        c.LeituraEncerrantesFechamento = true;
        btnLeituraVisivel = true;
        if (e.ModoMultiplosCaixas && QFile::exists(caminho(e.PastaDados, QStringLiteral("MCFSEC.SET"))))
            c.LeituraEncerrantesFechamento = false;
    }
    Abertura = CaixaREG.leia<"VALOR_ABERTURA">();
    Sangrias = saidas;
    Reforcos = suprimentos;
    Vendas = itens;
    Total = Abertura + vendasLancadas + suprimentos + recebimentos;
    OutrasFormas = foraDinheiro;
    Maos = Total - saidas - OutrasFormas;
    e.ProcessandoFechar();
    mudou();
    return copiados;
}

void FechamentoCaixa::CarregueBicos() {
    const QString texto = BicosDoTurno(CaixaREG);
    if (texto.isEmpty()) return;
    Bicos.clear();
    BicosLidos.clear();
    EncerrantesDigitados.clear();
    auto a = abraArquivoRegistros(arquivoBicos(), RegBico::Tamanho, ModoAbertura::Leitura);
    if (!a) {
        MostreMensagem(QString::fromUtf8("Arquivo principal de bicos não foi encontrado!"));
        return;
    }
    EstadoMain& e = frmMain();
    // An earlier attempt's records say what the nozzles held; unread, the closing cannot store them.
    QList<RegEncerranteCaixa> gravados;
    if (!LeiaEncerrantesDoCaixa(CodigoCaixa, gravados))
        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo ") + e.PastaPDV +
                       QStringLiteral("CAIXAS_ENCERRANTES.DAT! Tecle ENTER para continuar."));
    const ConfigFechamento& c = configFechamento();
    // Registers that share nozzles: what this shift sold through each, from its own files, and the
    // shift's initial totalizers by back-office code.
    QStringList vendasArquivos, iniciaisCodigos, iniciais;
    if (e.ModoMultiplosCaixas) {
        ApureVendasBicosArquivos(CodigoCaixa, vendasArquivos, 0);
        EncerrantesIniciaisTurno(CodigoCaixa, iniciaisCodigos, iniciais);
    }
    e.ProcessandoAbrirSemBarra(QString::fromUtf8("Lendo vendas realizadas, aguarde..."));
    QStringList esperados;
    ApureEncerrantesCaixaFB(CodigoCaixa, esperados);
    e.ProcessandoFechar();
    QStringList log = cabecalhoLogEncerrantes(*this);
    for (int i = texto.indexOf(QLatin1Char('[')); i >= 0; i = texto.indexOf(QLatin1Char('['), i + 1)) {
        const int fim = texto.indexOf(QLatin1Char(']'), i);
        if (fim < 0) break;
        const QString chaveTexto = texto.mid(i + 1, fim - i - 1);
        EncerrantesDigitados << QStringLiteral("[") + chaveTexto + QStringLiteral("]");
        if (!SoDigitos(chaveTexto)) continue;
        RegBico bico;
        const int32_t p = BusqueRegistroPorChave(*a, chaveTexto.toInt(), bico);
        if (p == -1) {
            e.SystemLog(QString::fromUtf8("Não foi possível ler informações do bico com código de BD:") + chaveTexto +
                        QString::fromUtf8("\rEste bico foi eliminado fisicamente do banco de dados!"));
            continue;
        }
        if (p < 0) {
            // Unread, the nozzle keeps its key without a value: the close refuses to go without it.
            MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo ") + arquivoBicos() +
                           QStringLiteral("! Tecle ENTER para continuar."));
            continue;
        }
        LinhaBicoFechamento l;
        l.Index = bico.chave();
        l.Numero = bico.leia<"CodigoVenda">();
        l.CodigoPemu = bico.leia<"CodigoPemu">();
        l.Descricao = bico.leia<"Identificacao">();
        l.Hexa = bico.leia<"Hexa">();
        l.Maximo = bico.leia<"EncerranteMaximo">();
        encerrantesAntesDoFechamento(bico, gravados, l.Inicial, l.Sistema);
        const Valor atual = l.Sistema;
        QStringList fb(CampoEncerranteFB::Quantidade, QStringLiteral("0"));
        for (const QString& linha : esperados)
            if (linha.startsWith(Fe + QString::number(l.CodigoPemu) + Fe)) fb = SepareCamposFech(linha);
        const bool noBanco = fb.value(0) == QString::number(l.CodigoPemu);
        if (c.EncerranteFirebirdAtivado && noBanco) l.Sistema = TextoToValor3Dec(fb[CampoEncerranteFB::FinalVendas]);
        if (e.ModoMultiplosCaixas) {
            QStringList vendas;
            for (const QString& linha : std::as_const(vendasArquivos))
                if (linha.startsWith(Fe + QString::number(l.Index) + Fe)) vendas = SepareCamposFech(linha);
            l.Volume = TextoToValor3Dec(vendas.value(CampoVendasBico::Volume)) +
                       TextoToValor3Dec(vendas.value(CampoVendasBico::Aferido));
            const qsizetype i = iniciaisCodigos.indexOf(QString::number(l.CodigoPemu));
            l.Inicial = i >= 0 ? TextoToValor3Dec(iniciais.value(i)) : atual;
        } else {
            l.Volume = l.Sistema - l.Inicial;
            if (l.Inicial > l.Sistema) l.Volume = (l.Maximo - l.Inicial) + l.Sistema;
        }
        l.Lido = l.textoSistema();
        l.Diferenca = QStringLiteral("0,000 L");
        EncerrantesDigitados.last() += ValorToTexto3Dec(l.Sistema);
        Bicos << l;
        log << linhaLogEncerrantes(l, fb);
    }
    AdicioneListaLogMensal(caminho(e.PastaLog, QStringLiteral("FECHTO CX - ENCERRANTES.LOG")), log);
    selecionada_ = Bicos.isEmpty() ? -1 : 0;
    mudou();
}

void FechamentoCaixa::CaixaClick() {
    QStringList linhas;
    ApureEncerrantesCaixaFB(CodigoCaixa, linhas);
    MostreMensagem(linhas.join(QLatin1Char('\r')));
}

int32_t FechamentoCaixa::UltimoCupomCaixa(int32_t turno) {
    ConsultaCaixa q;
    if (!q.crie()) return -1;
    q.prepare(QStringLiteral("select max(INDEXFIELD) as ULTIMO_CF from CUPOM_MAIN where COD_CAIXA=:C"), {{"C", turno}});
    if (!BD().FB_OpenQuery(*q)) return -1;
    if (q->eof()) return 0;
    return q->campo("ULTIMO_CF").inteiro();
}

int32_t FechamentoCaixa::QtdeLancamentosCaixa(int32_t turno) {
    ConsultaCaixa q;
    if (!q.crie()) return -1;
    q.prepare(QStringLiteral("select count(CODIGO_CAIXA) as QDE from CAIXAS_LANCAMENTOS where CODIGO_CAIXA=:C"),
              {{"C", turno}});
    if (!BD().FB_OpenQuery(*q) || q->eof()) return -1;
    return q->campo("QDE").inteiro();
}

bool FechamentoCaixa::VendasOutroTerminalDuranteFechamento(int32_t turno, int32_t chave, bool& respondeu) {
    respondeu = false;
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("select INDEXFIELD from CUPOM_MAIN where (COD_CAIXA=:C)\nand (INDEXFIELD>:K)\nand "
                             "(IDCOPIA<>:PDV)"),
              {{"C", turno}, {"K", chave}, {"PDV", frmMain().NumeroPDV}});
    if (!BD().FB_OpenQuery(*q)) return false;
    respondeu = true;
    return !q->eof();
}

// ------------------------------------------------------------------ final totalizers

void FechamentoCaixa::selecione(int linha) {
    if (linha >= 0 && linha < Bicos.size()) selecionada_ = linha;
    mudou();
}

bool FechamentoCaixa::BicosDblClick() {
    if (selecionada_ < 0 || selecionada_ >= Bicos.size()) return false;
    const EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    if (e.ModoMultiplosCaixas) {
        MostreInformacao(QString::fromUtf8("A modalidade de fechamento de caixa configurada NÃO permite digitação de "
                                           "encerrantes no encerramento!"));
        return false;
    }
    const LinhaBicoFechamento& l = Bicos[selecionada_];
    if (c.AutomacaoBombas && !c.RegrasPAF && l.Hexa != QLatin1String("ND") && !l.Hexa.isEmpty() &&
        !c.BicosEncerranteMecanico.contains(Fe + l.Hexa + Fe)) {
        MostreInformacao(QString::fromUtf8("Digitação de encerrantes NÃO permitida para bombas em automação!"));
        return false;
    }
    digitacao_ = true;
    atualReal_ = l.Lido != l.textoSistema() ? l.Lido : l.textoSistema();
    mudou();
    return true;
}

bool FechamentoCaixa::AtualRealConfirme() {
    if (!digitacao_ || selecionada_ < 0) return false;
    if (!RegistreEncerrante(selecionada_, TextoToValor3Dec(atualReal_))) return false;
    digitacao_ = false;
    if (selecionada_ + 1 < Bicos.size()) ++selecionada_;
    mudou();
    return true;
}

void FechamentoCaixa::AtualRealCancele() {
    if (selecionada_ >= 0) atualReal_ = Bicos[selecionada_].textoSistema();
    digitacao_ = false;
    mudou();
}

bool FechamentoCaixa::RegistreEncerrante(int linha, Valor valor) {
    if (linha < 0 || linha >= Bicos.size()) return false;
    LinhaBicoFechamento& l = Bicos[linha];
    const Valor maximo = l.Maximo.bruto() > 0 ? l.Maximo : EncerranteLimite;
    if (valor > EncerranteLimite) {
        MostreMensagem(QString::fromUtf8("Valor não pode ser superior a 99.999.999,999!"));
        return false;
    }
    if (valor > maximo) {
        MostreMensagem(QString::fromUtf8("ATENÇAO\r\rO encerrante final do bico ultrapassou o valor de ENCERRANTE MÁXIMO "
                                         "configurado no sistema gerencial de \"") +
                       milhar3(maximo) +
                       QString::fromUtf8("\"! Certifique-se que o valor do encerrante lido está correto e faça, se "
                                         "necessário, a correção desta configuração no software gerencial!"));
        return false;
    }
    if (configFechamento().BloquearEncerranteInferior && valor < l.Sistema) {
        MostreInformacao(QString::fromUtf8("Encerrante FINAL inferior ao encerrante ATUAL do sistema!"));
        return false;
    }
    if (valor.bruto() != 0) {
        l.Lido = milhar3(valor);
        const Valor s = ReduzaEncerranteSeisDigitos(l.Sistema), t = ReduzaEncerranteSeisDigitos(valor);
        Valor d = t - s;
        if (t < s && s - t > Valor::deInteiro(100000)) d = Valor();
        l.Diferenca = milhar3(d) + QStringLiteral(" L");
    } else {
        l.Lido = l.textoSistema();
        l.Diferenca = QStringLiteral("0.000 L");
    }
    const QString numero = QString::number(l.Numero);
    if (!BicosLidos.contains(numero)) BicosLidos << numero;
    const QString prefixo = QStringLiteral("[") + QString::number(l.Index) + QStringLiteral("]");
    for (QString& d : EncerrantesDigitados)
        if (d.startsWith(prefixo)) d = prefixo + l.Lido;
    mudou();
    return true;
}

bool FechamentoCaixa::VerifiqueMargemSegurancaDigitados() {
    const ConfigFechamento& c = configFechamento();
    if (!c.ControleDiferencaEncerrantes || c.RegrasPAF || EncerrantesDigitados.isEmpty()) return true;
    const Valor margem = c.MargemSegurancaEncerrantes;
    for (const LinhaBicoFechamento& l : Bicos) {
        const Valor valor = TextoToValor3Dec(l.Lido);
        if (valor == l.Sistema || (valor >= l.Sistema - margem && valor <= l.Sistema + margem)) continue;
        if (c.BloquearDiferencaEncerrantes != 0) {
            MostreMensagem(QString::fromUtf8("ATENÇÃO\rO Valor do encerrante no bico \"") + l.Descricao +
                           QString::fromUtf8("\" ultrapassou a margem de segurança de ") + ValorToTexto3Dec(margem) +
                           QString::fromUtf8(" Litros configurada no sistema!\rFechamento do caixa cancelado!"));
            return false;
        }
        EmitaBipe();
        if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"),
                                  QString::fromUtf8("Valor do encerrante no bico \"") + l.Descricao +
                                      QString::fromUtf8("\" ultrapassou a margem de segurança de ") +
                                      ValorToTexto3Dec(margem) +
                                      QString::fromUtf8(" Litros configurada no sistema! \rDeseja prosseguir com o "
                                                        "fechamento do caixa?"),
                                  mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
            return false;
    }
    return true;
}

// The litres of a row's difference that its coupon sells and their amount: false when the row
// gives no coupon (no positive difference, or not above a cent).
bool FechamentoCaixa::litrosDiferenca(const LinhaBicoFechamento& l, Valor preco, Valor& litros, Valor& valor,
                                      bool semEmitidos) const {
    QString texto = l.Diferenca;
    texto.remove(QLatin1Char('L')).remove(QStringLiteral("M3"));
    litros = TextoToValor3Dec(texto.trimmed());
    if (semEmitidos) litros -= l.Emitido;
    valor = ArredondeValor(4, litros.vezes(preco));
    if (litros.bruto() <= 0 || valor <= Valor::deBruto(100)) return false;
    CalculeQuantidadePeloTotal(litros, valor, preco);
    return true;
}

Valor FechamentoCaixa::precoBico(const LinhaBicoFechamento& l, bool avisar) const {
    auto a = abraArquivoRegistros(arquivoBicos(), RegBico::Tamanho, ModoAbertura::Leitura);
    RegBico bico;
    if (!a || BusqueRegistroPorChave(*a, l.Index, bico) < 0) {
        if (a && avisar)
            MostreMensagem(QString::fromUtf8("Não Foi Possível Atualizar o Encerrante do Bico de Código BD: ") +
                           QString::number(l.Index));
        return {};
    }
    return precoProdutoFech(bico.leia<"CodProduto">());
}

Valor FechamentoCaixa::CalculeValorDiferencaEncerrantes() {
    // The litres are those the row shows (a counter that turned over gives none), and the amount
    // of a difference sold at the closing is what its coupon registers, to the cent: the cash in
    // hand must meet the printer's.
    Valor acumulado;
    if (!bicosAcessiveis()) return acumulado;
    const bool cupom = configFechamento().ImprimirCupomDiferencaEncerrantes;
    const bool documento = frmMain().ModoDFe();
    for (const LinhaBicoFechamento& l : Bicos) {
        if (TextoToValor3Dec(l.Lido) == l.Sistema) continue;
        const Valor preco = precoBico(l, true);
        Valor litros, valor;
        if (cupom && litrosDiferenca(l, preco, litros, valor)) {
            acumulado += ValorCupomDiferenca(litros, preco, documento);
            continue;
        }
        QString texto = l.Diferenca;
        texto.remove(QLatin1Char('L')).remove(QStringLiteral("M3"));
        acumulado += ArredondeValor(2, TextoToValor3Dec(texto.trimmed()).vezes(preco));
    }
    return acumulado;
}

void FechamentoCaixa::LeiaEncerrantesAutomacao() {
    if (Bicos.isEmpty()) return;
    EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    const bool porModulo = QFile::exists(caminho(e.PastaDados, QStringLiteral("W61699893U.DAT")));
    if (porModulo) {
        EmitaBipe();
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rSerá realizada a leitura dos encerrantes de todos os bicos deste "
                                           "caixa.\r\rIMPORTANTE: NÃO ABASTEÇA DURANTE ESTE PROCESSO!"));
    }
    btnOkHabilitado = btnCancelarHabilitado = btnLeituraHabilitado = false;
    e.ProcessandoAbrir(QString::fromUtf8("Comunicando com o módulo de automação, aguarde..."));
    for (int i = 0; i < Bicos.size(); ++i) {
        selecionada_ = i;
        const LinhaBicoFechamento& l = Bicos[i];
        e.ProcessandoProgresso((i + 1) * 100 / Bicos.size());
        if (BicosLidos.contains(QString::number(l.Numero))) continue;
        const bool semAutomacao = l.Hexa.isEmpty() || l.Hexa == QLatin1String("ND") ||
                                  c.BicosEncerranteMecanico.contains(Fe + l.Hexa + Fe);
        Valor leitura = l.Sistema;
        if (porModulo) {
            if (!semAutomacao) {
                QString texto = QStringLiteral("ERRO");
                Qevo_GetEncerrante(l.Numero, false, texto);
                leitura = TextoToValor3Dec(texto);
                if (leitura.bruto() <= 0) continue;
            }
        } else if (!semAutomacao || c.RegrasPAF) {
            // A reading that failed or gave nothing leaves the nozzle unread, to be read again or
            // typed, rather than pass the system's own totalizer off as read.
            Valor lido;
            if (!Qevo_ReturnEncerranteLinha(l.Numero, lido) || lido.bruto() <= 0)
                continue;
            leitura = lido;
        }
        RegistreEncerrante(i, leitura);
    }
    e.ProcessandoFechar();
    btnOkHabilitado = btnCancelarHabilitado = btnLeituraHabilitado = true;
    mudou();
}

void FechamentoCaixa::btnLeituraEncerrantesClick() {
    if (!configFechamento().LeituraEncerrantesFechamento || !btnLeituraHabilitado || !btnLeituraVisivel) return;
    BicosLidos.clear();
    CarregueBicos();
    LeiaEncerrantesAutomacao();
}

bool FechamentoCaixa::VerifiqueEncerrantesNaoLidos() {
    QStringList faltam;
    for (const LinhaBicoFechamento& l : Bicos)
        if (!BicosLidos.contains(QString::number(l.Numero))) faltam << QString::number(l.Numero);
    if (faltam.isEmpty()) return true;
    EmitaBipe();
    const QString numeros = faltam.join(QStringLiteral(", "));
    const QString texto =
        faltam.size() == 1
            ? QString::fromUtf8("O encerrante de 1 bico de abastecimento (nº ") + numeros +
                  QString::fromUtf8(") não foi lido!\r\rDeseja refazer a leitura deste bico?")
            : QString::fromUtf8("O encerrante de ") + QString::number(faltam.size()) +
                  QString::fromUtf8(" bicos de abastecimento (nºs ") + numeros +
                  QString::fromUtf8(") não foram lidos!\r\rDeseja refazer a leitura destes bicos?");
    if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"), texto, mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
        return true;
    LeiaEncerrantesAutomacao();
    return false;
}

bool FechamentoCaixa::EmitaDiferencaEncerrantes() {
    EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    const ServicosFechamento& s = servicosFechamento();
    if (!c.ImprimirCupomDiferencaEncerrantes) {
        e.SystemLog(QStringLiteral("ImprimirCupomDaDiferencaDosEncerrantesNoFechamentoDoCaixa = FALSE - CAIXA: ") +
                    QString::number(CodigoCaixa));
        return true;
    }
    QStringList linhas;
    emitindo_.clear();
    for (int i = 0; i < Bicos.size(); ++i) {
        const LinhaBicoFechamento& l = Bicos[i];
        const Valor preco = precoBico(l, false);
        Valor d, v;
        // What an earlier confirmation of this closing sold is not sold again.
        if (!litrosDiferenca(l, preco, d, v, true)) continue;
        emitindo_ << qMakePair(i, d);
        if (c.AutomacaoBombas && d >= opcoesFechamentoCaixa().VolumeMaximoComplementar) {
            if (!TfrmVendas_Fechamento_Caixa_AlertaAbastecimentoDifEncerrante::Execute(
                    l.Index, CaixaREG.leia<"RESPONSAVEL">(), opcoesFechamentoCaixa().SenhaComplementar, d,
                    TextoToValor3Dec(l.Lido), l.Sistema))
                DiferencaNaoAutorizada = true;
        }
        const QString final = e.ModoDFe() ? ValorToTexto3Dec(TextoToValor3Dec(l.Lido)) : QStringLiteral("0,000");
        linhas << Fe + QString::number(l.Index) + Fe + Fe + ValorToTexto3Dec(d) + Fe + Fe + final + Fe;
    }
    if (DiferencaNaoAutorizada) {
        emitindo_.clear();
        return false;
    }
    if (linhas.isEmpty()) return true;
    // In the document modes the sales screen sells the marks; they count as sold once it has.
    if (e.ModoDFe()) return RegistrePendenciasVendaComplementar(CodigoCaixa, linhas);
    if (!s.EmitaCuponsDiferencaEncerrantes) {
        emitindo_.clear();
        return true;
    }
    anoteLancamentosAntesDaEmissao();
    if (s.EmitaCuponsDiferencaEncerrantes(CodigoCaixa, linhas) != 0) return false;
    registreDiferencasEmitidas();
    return true;
}

void FechamentoCaixa::anoteLancamentosAntesDaEmissao() { lancamentosAntesEmissao_ = QtdeLancamentosCaixa(CodigoCaixa); }

void FechamentoCaixa::registreDiferencasEmitidas() {
    for (const auto& [linha, litros] : std::as_const(emitindo_))
        if (linha < Bicos.size()) Bicos[linha].Emitido += litros;
    emitindo_.clear();
    // The coupons' own entries are in the shift now: they are no other terminal's sales.
    const int32_t n = QtdeLancamentosCaixa(CodigoCaixa);
    if (n >= 0 && lancamentosAntesEmissao_ >= 0 && n > lancamentosAntesEmissao_)
        QtdeLancamentosCarregados += n - lancamentosAntesEmissao_;
    lancamentosAntesEmissao_ = -1;
}

// The shift's entries as loaded: false (the operator told) when another station added some or the
// database cannot say.
bool FechamentoCaixa::confirmeLancamentosCarregados() {
    const int32_t n = QtdeLancamentosCaixa(CodigoCaixa);
    if (n < 0) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível consultar os lançamentos do caixa no banco de "
                                     "dados.\rVerifique a conexão com o banco de dados e tente novamente!"));
        return false;
    }
    if (n == QtdeLancamentosCarregados) return true;
    MostreErro(MensagemVendasDuranteFechamento);
    return false;
}

bool FechamentoCaixa::btnNextClick() {
    if (!contagem_ || pagina != Pagina::Produtos || !contagem_->btnNextClick()) {
        mudou();
        return false;
    }
    pagina = Pagina::Encerrantes;
    selecionada_ = Bicos.isEmpty() ? -1 : 0;
    mudou();
    return true;
}

bool FechamentoCaixa::EmitaDiferencaEstoque() {
    if (!contagem_) return true;
    const QStringList linhas = contagem_->LinhasFalta();
    if (linhas.isEmpty()) return true;
    const ServicosFechamento& s = servicosFechamento();
    if (!s.EmitaCupomEstoqueDigitado) {
        frmMain().SystemLog(QStringLiteral("FECHAMENTO DE CAIXA: faltas da contagem de estoque sem cupom - CAIXA: ") +
                            QString::number(CodigoCaixa) + QLatin1Char(' ') + linhas.join(QString()));
        return true;
    }
    if (s.EmitaCupomEstoqueDigitado(CodigoCaixa, linhas) != 0) return false;
    // The shortages are sold: a return to the form counts again rather than sell them twice.
    contagem_->CarregueContagemEstoque(CodigoCaixa);
    return true;
}

bool FechamentoCaixa::ExecuteMedicaoTanquesFechamento() {
    const ServicosFechamento& s = servicosFechamento();
    if (!s.MedicaoTanques) return true;
    return s.MedicaoTanques(CodigoCaixa, MedicoesTanques);
}

// ------------------------------------------------------------------ the closing sequence

void FechamentoCaixa::facaAjusteRotulos(Valor valor) {
    ajuste_ = valor;
    ajusteFeito_ = valor.bruto() != 0;
    if (!ajusteFeito_) return;
    Total += valor;
    Maos += valor;
    Vendas += valor;
}

void FechamentoCaixa::desfacaRotulos() {
    if (!ajusteFeito_) return;
    Total -= ajuste_;
    Maos -= ajuste_;
    Vendas -= ajuste_;
    ajusteFeito_ = false;
    ajuste_ = Valor();
}

void FechamentoCaixa::volteAoFormulario(bool desfazerRotulos) {
    if (desfazerRotulos) desfacaRotulos();
    LibereExclusividadeMultiplosCaixas();
    btnOkHabilitado = btnCancelarHabilitado = btnLeituraHabilitado = true;
    mudou();
}

FechamentoCaixa::Fim FechamentoCaixa::saia() {
    if (servicosFechamento().VolteMenuVendas) servicosFechamento().VolteMenuVendas();
    feche();
    return Fim::Saiu;
}

void FechamentoCaixa::feche() {
    if (fechado_) return;
    FormClose();
    if (aoFechar) aoFechar();
}

void FechamentoCaixa::FormClose() {
    if (fechado_) return;
    fechado_ = true;
    libereTravas();
}

void FechamentoCaixa::libereTravas() {
    LibereExclusividadeMultiplosCaixas();
    LibereArquivoFechamento();
    if (CodigoCaixa > 0) LibereExclusividadeFechamento(CodigoCaixa);
}

bool FechamentoCaixa::btnESCClick() {
    if (!btnCancelarHabilitado) return false;
    if (contagem_ && pagina == Pagina::Encerrantes) {
        pagina = Pagina::Produtos;
        mudou();
        return true;
    }
    saia();
    return true;
}

FechamentoCaixa::Fim FechamentoCaixa::btnOkClick() {
    if (!btnOkHabilitado || fechado_) return Fim::Voltou;
    EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    const ServicosFechamento& s = servicosFechamento();
    btnOkHabilitado = false;
    if (!Bicos.isEmpty() && !bicosAcessiveis()) {
        MostreMensagem(QString::fromUtf8("Arquivo principal de bicos não foi encontrado!"));
        btnOkHabilitado = true;
        mudou();
        return Fim::Voltou;
    }
    btnCancelarHabilitado = btnLeituraHabilitado = false;
    mudou();
    emitindo_.clear();
    // A closing that lost the shift to another station stops here, before anything is sold.
    if (!ConfirmeExclusividadeFechamento(CodigoCaixa, false) || !confirmeLancamentosCarregados()) return saia();
    PassoFechamentoCaixa("valores_detalhados");
    if (c.DetalharValoresPorFormaPG && !ExecuteDetalharValores(CodigoCaixa)) {
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rInforme os valores para as formas de pagamento.\rFechamento de "
                                           "caixa abortado!"));
        volteAoFormulario(false);
        return Fim::Voltou;
    }
    if (!Bicos.isEmpty()) {
        const QString marca = Fe + QString::number(CaixaREG.leia<"CAIXA">()) + Fe;
        if (!c.TurnosEncerramento.isEmpty() && c.AutomacaoBombas && c.TurnosEncerramento.contains(marca)) {
            if (QtdeCaixasAbertos() != 1) {
                MostreDialogoMensagem(QStringLiteral("Fechamento do caixa de encerramento"),
                                      QString::fromUtf8("Este turno foi configurado para ser o ENCERRAMENTO, ou seja, "
                                                        "deve ser o último a ser finalizado! Por favor, finalize os "
                                                        "outros turnos abertos, deixando-o por último."),
                                      mtWarning, 0, mrOk, mbOK);
                volteAoFormulario(false);
                return Fim::Voltou;
            }
            if (QdeAbastecimentosPendentesCaixa(CodigoCaixa) > 0) {
                MostreDialogoMensagem(QStringLiteral("Fechamento de caixa de encerramento"),
                                      QString::fromUtf8("Este turno foi configurado para ser o ENCERRAMENTO. Não é "
                                                        "permitido seu fechamento com abastecimentos pendentes! Por "
                                                        "favor, efetue a venda dos abastecimentos antes de "
                                                        "prosseguir!"),
                                      mtWarning, 0, mrOk, mbOK);
                volteAoFormulario(false);
                return Fim::Voltou;
            }
        }
        if (e.ModoMultiplosCaixas) {
            btnLeituraHabilitado = true;
            btnLeituraEncerrantesClick();
            btnLeituraHabilitado = false;
            if (!ObtenhaExclusividadeMultiplosCaixas()) {
                volteAoFormulario(false);
                return Fim::Voltou;
            }
        }
    } else if (!BicosDoTurno(CaixaREG).isEmpty()) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Fechamento do turno"),
                                         QString::fromUtf8("ATENÇÃO\r\rNÃO foi possível ler as informações dos bicos de "
                                                           "abastecimento vinculados ao caixa. Por favor, verifique "
                                                           "as conexões da rede e tente novamente!"),
                                         bdOk, mrOk, 10, 0, mrOk);
        volteAoFormulario(false);
        return Fim::Voltou;
    }
    if (c.LeituraEncerrantesFechamento && BicosLidos.size() != Bicos.size() && !VerifiqueEncerrantesNaoLidos()) {
        volteAoFormulario(false);
        return Fim::Voltou;
    }
    if (!VerifiqueMargemSegurancaDigitados()) {
        volteAoFormulario(false);
        return Fim::Voltou;
    }
    e.MostrarStatus(QStringLiteral("Verificando encerrantes..."));
    facaAjusteRotulos(CalculeValorDiferencaEncerrantes());
    e.MostrarStatus({});
    mudou();
    EmitaBipe();
    if (perguntaFech(QString::fromUtf8("ATENÇÃO"),
                     QString::fromUtf8("Confirma valores de venda de combustíveis, produtos e serviços informados?")) !=
        mrYes) {
        volteAoFormulario(true);
        return Fim::Voltou;
    }
    if (c.InventarioFechamento != 0) {
        const int porta = e.PortaECF;
        if (!c.InventarioComECF) e.PortaECF = 0;
        anoteLancamentosAntesDaEmissao();
        const bool emitido = EmitaDiferencaEstoque();
        e.PortaECF = porta;
        if (emitido) registreDiferencasEmitidas();
        if (!emitido) {
            LibereExclusividadeMultiplosCaixas();
            return saia();
        }
    }
    PassoFechamentoCaixa("diferenca_encerrantes");
    if (!EmitaDiferencaEncerrantes()) {
        LibereExclusividadeMultiplosCaixas();
        if (DiferencaNaoAutorizada) {
            MostreMensagem(QString::fromUtf8("ATENÇÃO\r\rFechamento do caixa NÃO foi autorizado! Informe-se com seu "
                                             "gerente como proceder para fechá-lo."));
            return saia();
        }
        MostreErro(QString::fromUtf8(
            "O sistema será finalizado devido a problemas na emissão do cupom fiscal de fechamento do turno!"));
        feche();
        if (s.FinalizeSistema) s.FinalizeSistema();
        return Fim::Finalizado;
    }
    if (e.ModoDFe() && PendenciaVendaNestaMaquina(CaixaREG.chave())) {
        // The sales screen of this station sells the marked differences and hands back.
        anoteLancamentosAntesDaEmissao();
        if (!s.EmitaVendasComplementares || !s.EmitaVendasComplementares(CodigoCaixa)) return saia();
        registreDiferencasEmitidas();
    }
    emitindo_.clear();
    LibereExclusividadeMultiplosCaixas();
    ValorEmMaosInformado = Maos;
    if (c.ExibirValorEmMaos) {
        ValorEmMaosInformado = Valor();
        Valor confirmado;
        confirmado = Maos;
        if (ConfirmeValorEmMaos(Maos, confirmado, OutrasFormas) == -1) return saia();
        ValorEmMaosInformado = confirmado;
    }
    if (c.PedirTrocoFinal) {
        TrocoFinal = Valor();
        Valor confirmado;
        if (ConfirmeTrocoFinal(confirmado) == -1) return saia();
        TrocoFinal = confirmado;
    }
    PassoFechamentoCaixa("medicao");
    medicaoFeita_ = false;
    if ((c.MedicaoAtiva && c.LerEstoquesAoFecharCaixa) || c.MedicaoObrigatoriaFechamento) {
        bool medir = true;
        if (c.PerguntarMedicaoFechamento && !c.MedicaoObrigatoriaFechamento) {
            const int r = MostreDialogoMensagem(QString::fromUtf8("MEDIÇÃO DOS TANQUES"),
                                                QString::fromUtf8("Deseja realizar a MEDIÇÃO dos tanques de combustível?"),
                                                mtConfirmation, 0, mrYes, mbYes | mbNo | mbCancel);
            if (r == mrCancel) return saia();
            medir = r == mrYes;
        }
        if (medir && !ExecuteMedicaoTanquesFechamento()) {
            volteAoFormulario(true);
            return Fim::Voltou;
        }
        // A reading taken is stored, asked for by the settings or compulsory.
        medicaoFeita_ = medir;
    }
    if (PrecoProgramadoNoFechamento(Caixa.trimmed())) {
        if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"),
                                  QString::fromUtf8("Alteração de preços agendada para o caixa selecionado. \rDeseja "
                                                    "realizar a atualização agora?"),
                                  mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes ||
            AlterePrecoNoFechamento(Caixa.trimmed()) != 1) {
            desfacaRotulos();
            return saia();
        }
    }
    if (perguntaFech(QString::fromUtf8("ATENÇÃO"), QStringLiteral("Deseja realmente fechar este caixa?")) != mrYes) {
        desfacaRotulos();
        return saia();
    }
    GARBAGECOLLECTOR_DOCAUX();
    if (!Bicos.isEmpty() && !bicosAcessiveis()) {
        MostreMensagem(QString::fromUtf8("Arquivo principal de bicos não foi encontrado!"));
        volteAoFormulario(true);
        return Fim::Voltou;
    }
    if (CupomAbertoNoCaixa(CaixaREG.chave())) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rAlgum terminal da rede está realizando vendas neste momento no caixa, "
                                     "impossibilitando seu fechamento!\rPor favor, oriente os operadores a registrarem "
                                     "TODAS as vendas ANTES do início de seu fechamento!"));
        return saia();
    }
    bool respondeu = false;
    if (VendasOutroTerminalDuranteFechamento(CodigoCaixa, UltimoCupomInicio, respondeu)) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rAlgum terminal da rede REALIZOU vendas durante o fechamento deste "
                                     "caixa, impossibilitando a conclusão deste processo!\rPor favor, oriente os "
                                     "operadores a registrarem TODAS as vendas ANTES do início de seu fechamento!"));
        return saia();
    }
    if (!respondeu) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível consultar no banco de dados as vendas dos terminais "
                                     "da rede durante o fechamento deste caixa.\rVerifique a conexão com o banco de "
                                     "dados e tente novamente!"));
        volteAoFormulario(true);
        return Fim::Voltou;
    }
    if (c.AutomacaoBombas) {
        const int n = QdeAbastecimentosPendentesCaixa(CaixaREG.chave());
        const int m = c.MaximoAbastecimentosPendentesFechamento;
        if (m < 999 && m < n) {
            MostreDialogoMensagem(
                QString::fromUtf8("ATENÇÃO"),
                m < 1 ? QString::fromUtf8("O fechamento deste caixa só será permitido quando não houver abastecimento "
                                          "pendente!")
                      : QString::number(n) +
                            QString::fromUtf8(" abastecimentos pendentes\rO fechamento deste caixa só será permitido "
                                              "quando houver(em) no máximo ") +
                            QString::number(m) + QStringLiteral(" abastecimento(s) pendente(s)!"),
                mtWarning, 0, mrOk, mbOK);
            return saia();
        }
    }
    // The shift is closed under a hold that cannot run out before the row is.
    if (!ConfirmeExclusividadeFechamento(CodigoCaixa, true)) return saia();
    PassoFechamentoCaixa("abastecimentos_pendentes");
    GraveAbastecimentosPendentesFechamento(CaixaREG.chave());
    btnOkHabilitado = false;
    PassoFechamentoCaixa("cheques_troco");
    RegistreChequesTrocoFechamento(CodigoCaixa);
    e.MostrarStatus(QStringLiteral("Fechando caixa, aguarde..."));
    if (!EncerreCaixaTotal()) {
        e.MostrarStatus({});
        MostreMensagem(QStringLiteral("Erro em disco ao fechar caixa solicitado!"));
        btnOkHabilitado = true;
        mudou();
        return Fim::Voltou;
    }
    PassoFechamentoCaixa("apos_fechamento");
    e.MostrarStatus({});
    if (c.AutomacaoBombas) ApagueCaixaEmFechamento(CodigoCaixa);
    // The day's closing-totalizer control on paper; a printer that refuses it does not stop the closing.
    if (e.PortaECF != 0) {
        QStringList encerrantes;
        RelatorioControleEncerrantes(0, 0, encerrantes, FontesEncerrantesZDaEstacao(), false);
        QString retorno;
        if (!encerrantes.isEmpty())
            ImpFiscal_ImprimeRelatorioGerencialNomeado(uint16_t(e.PortaECF), QStringLiteral("ENCERRANTES"), encerrantes, 1,
                                                       retorno);
    }
    if (c.AutomacaoBombas) LimpePagamentosPendentesCaixa(CodigoCaixa);
    RelatorioCaixaFechamento relatorio;
    if (c.ImprimirRelatorioCaixaAoFechar) relatorio = ImprimaRelatorioCaixaFechamento(CodigoCaixa);
    if (configCaixa().GavetaLigadaECF) AcioneGavetaECF();
    // The closing's file for the station's outside management system, when it exports.
    TfrmExportacaoDeDadosSistemaTerceiro::ExporteFechamentoCaixa(CodigoCaixa);
    // The operator hears the shift closed and where its report went over the closing window, then
    // the list comes back and the PDF opens in the viewer. The holds go first: the box may stay up.
    libereTravas();
    MostreInformacao(MensagemCaixaFechado(Caixa.trimmed(), CodigoCaixa, relatorio));
    saia();
    if (!relatorio.pdf.isEmpty()) AbraArquivoPDF(relatorio.pdf);
    return Fim::Fechado;
}

QString MensagemCaixaFechado(const QString& caixa, int32_t turno, const RelatorioCaixaFechamento& relatorio) {
    QString texto = QStringLiteral("Caixa ") + caixa + QStringLiteral(" (turno ") + QString::number(turno) +
                    QStringLiteral(") FECHADO com sucesso!");
    if (!relatorio.gerado) return texto;
    texto += QStringLiteral("\r\rO relatório do caixa ") +
             (relatorio.impresso ? QStringLiteral("foi impresso") : QStringLiteral("NÃO foi impresso"));
    if (relatorio.pdf.isEmpty()) return texto + QStringLiteral(" e NÃO pôde ser gravado em PDF.");
    return texto + QStringLiteral(" e está em\r") + QDir::toNativeSeparators(relatorio.pdf);
}

void FechamentoCaixa::BicosEnter() {
    // The automation's reading pass runs once, when the nozzles are first gone to: the closing
    // then asks nothing about nozzles it could read itself.
    if (!configFechamento().LeituraEncerrantesFechamento || LeituraAutomaticaFeita || selecionada_ < 0) return;
    if (EncerrantesDigitados.isEmpty() || EncerrantesDigitados.first().section(QLatin1Char(']'), 1).isEmpty()) return;
    LeituraAutomaticaFeita = true;
    BicosLidos.clear();
    LeiaEncerrantesAutomacao();
}

bool FechamentoCaixa::EncerreCaixaTotal() {
    EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    const QString turno = QString::number(CodigoCaixa);
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT * FROM CAIXAS_TOTAL WHERE INDEXFIELD=:C"), {{"C", CodigoCaixa}});
    if (!BD().FB_OpenQuery(*q)) {
        e.BDLog(QString::fromUtf8("Erro SQL ao ler informações do caixa \"") + turno +
                    QString::fromUtf8("\" para realizar seu fechamento! ") + q.erro(),
                true);
        return false;
    }
    if (q->eof()) {
        e.BDLog(QString::fromUtf8("Não foi possível ler informações do caixa \"") + turno +
                    QString::fromUtf8("\" para realizar seu fechamento! "),
                true);
        return false;
    }
    const bool semPendentes = !BicosDoTurno(CaixaREG).isEmpty() && c.AutomacaoBombas &&
                              QdeAbastecimentosPendentesCaixa(CaixaREG.chave()) == 0;
    const bool ultimo = QtdeCaixasAbertos() == 1;
    const int32_t sequencia = qMax(0, BD().FB_ProximoGenID(*q, QStringLiteral("CAIXAS_TOTAL_FECH_G1")));
    const int32_t dia = DataToDiaSerial(ReturnDataAtual());
    const int minutos = HoraToMinutos(ReturnHoraAtual().left(5));
    const Valor diferenca = c.ExibirValorEmMaos ? ValorEmMaosInformado - Maos : Valor();

    // The record files first: a closing cut short before the row is closed is run again and
    // finds what it wrote.
    PassoFechamentoCaixa("encerrantes");
    e.MostrarStatus(QStringLiteral("Atualizando encerrantes, aguarde..."));
    const bool encerrantesGravados = GraveEncerrantesFinais(CodigoCaixa, EncerrantesDigitados);
    e.MostrarStatus({});
    if (!encerrantesGravados) {
        // The shift stays open: a closing run again finds what was written.
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível gravar os encerrantes finais dos bicos (BICOS.DAT / "
                                     "CAIXAS_ENCERRANTES.DAT). O caixa NÃO foi fechado.\rVerifique o acesso à pasta "
                                     "de dados e tente novamente!"));
        return false;
    }
    PassoFechamentoCaixa("medicoes");
    if (medicaoFeita_) {
        e.MostrarStatus(QString::fromUtf8("Salvando registros de medição, aguarde..."));
        const bool medicoesGravadas = GraveMedicoesTanquesFechamento(CodigoCaixa, MedicoesTanques);
        e.MostrarStatus({});
        // The shift's export sends them: the shift closes only once they are on the disk.
        if (!medicoesGravadas) {
            MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível gravar as medições dos tanques (W6169162.DAT). O "
                                         "caixa NÃO foi fechado.\rVerifique o acesso à pasta do PDV e tente novamente!"));
            return false;
        }
    }
    PassoFechamentoCaixa("caixa_total");
    // The export is owed from the moment the shift is closed: the mark goes in with the row, and a
    // station killed before the export finished finds it at its next start or list.
    const bool exportar = c.PossuiRetaguarda;
    const auto falhe = [&](const QString& inicio, const QString& detalhe) {
        q.transacao->desfaca();
        e.BDLog(inicio + turno + QString::fromUtf8("\" para realizar seu fechamento! ") + detalhe, true);
        return false;
    };
    if (!q.transacao->inicie())
        return falhe(QString::fromUtf8("Erro SQL ao atualizar informações do caixa \""), q.erro());
    const QString sql = QStringLiteral(
        "update CAIXAS_TOTAL set DATA_FECHAMENTO=:DIA, HORA_FECHAMENTO=:HORA, VALOR_FECHAMENTO=:VALOR, "
        "DIF_CAIXA=:DIF, TROCO_FINAL=:TROCO, FECHADO_SEM_ABAST_PENDENTES=:SEMPEND, ULTIMO_CAIXA=:ULTIMO, "
        "SEQ_FECHAMENTO=:SEQ where INDEXFIELD=:C and (DATA_FECHAMENTO is null or DATA_FECHAMENTO<=0)");
    q.prepare(sql, {{"DIA", dia},
                    {"HORA", minutos},
                    {"VALOR", ArredondeValor(2, Total)},
                    {"DIF", ArredondeValor(2, diferenca)},
                    {"TROCO", ArredondeValor(2, TrocoFinal)},
                    {"SEMPEND", semPendentes ? "T" : "F"},
                    {"ULTIMO", ultimo ? "T" : "F"},
                    {"SEQ", sequencia},
                    {"C", CodigoCaixa}});
    if (!q->execute()) return falhe(QString::fromUtf8("Erro SQL ao atualizar informações do caixa \""), sql);
    if (q->linhasAfetadas() < 1)
        return falhe(QString::fromUtf8("Não foi possível atualizar informações do caixa \""), sql);
    // With the close, its moment on the server's clock: the window of a withdrawal out of time
    // counts on it.
    if (!NoteFechamentoNoServidor(q, CodigoCaixa))
        return falhe(QString::fromUtf8("Erro SQL ao atualizar informações do caixa \""), q.erro());
    if (exportar) {
        q.prepare(QStringLiteral("UPDATE OR INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) VALUES (:SESSAO, :CHAVE, "
                                 "'', :VALOR) MATCHING (SESSAO, CHAVE, USUARIO)"),
                  {{"SESSAO", SessaoExportacaoPendente}, {"CHAVE", turno}, {"VALOR", e.NomeMaquina.toUpper().left(128)}});
        if (!q->execute()) return falhe(QString::fromUtf8("Erro SQL ao atualizar informações do caixa \""), q.erro());
    }
    if (!q.transacao->confirme())
        return falhe(QString::fromUtf8("Erro SQL ao atualizar informações do caixa \""), q.erro());
    PassoFechamentoCaixa("exportacao");
    if (exportar) ConcluaExportacaoPendente(CodigoCaixa);
    return true;
}

// ------------------------------------------------------------------ the gate

std::unique_ptr<FechamentoCaixa> IniciarFechamentoCaixa(int32_t turno) {
    if (turno <= 0 || FechamentoCaixa::instancia()) return nullptr;
    EstadoMain& e = frmMain();
    const ConfigFechamento& c = configFechamento();
    const ServicosFechamento& s = servicosFechamento();
    if (e.ModoConsulta) {
        MostreMensagem(QString::fromUtf8("ATENÇÃO\r\rO fechamento de caixa NÃO é permitida com o sistema em modo "
                                         "CONTINGÊNCIA."));
        return nullptr;
    }
    if (!e.ModoConsulta && e.ModoSimplesConsulta(true)) return nullptr;
    // The distributor card's transactions this till left pending are settled before the shift goes.
    FinalizeTransacoesVarnelPendentes(true);
    if (c.NumeroMaximoCaixasAbertos == 0) {
        MostreMensagem(QString::fromUtf8("Fechamento de caixas não permitido!"));
        return nullptr;
    }
    RegCaixaTotal registro;
    if (LeiaCaixaTotal(turno, registro) && !CaixaPermitidoNoTerminal(registro.leia<"CAIXA">())) {
        MostreMensagem(QString::fromUtf8("Acesso não permitido ao caixa selecionado devido à utilização em rede!"));
        return nullptr;
    }
    if (QString terminal; AtualizacaoDadosEmAndamento(&terminal)) {
        MostreMensagem(QString::fromUtf8("A atualização/importação de dados está sendo realizada pelo terminal \"") +
                       terminal +
                       QString::fromUtf8("\". Aguarde o término da mesma para fechamento do caixa!"));
        return nullptr;
    }
    if (configCaixa().PedirSenhaFecharCaixa &&
        TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Senha para fechamento de caixa"), 2) <= 0)
        return nullptr;
    if (CupomAbertoNoCaixa(turno)) {
        MostreMensagem(QString::fromUtf8("Terminal da rede realizando venda neste momento ou cupom fiscal pendente "
                                         "nesta máquina.\rFechamento do caixa não permitido!"));
        return nullptr;
    }
    if (!BloqueieArquivoFechamento(turno)) return nullptr;
    if (!TurnoTemMovimento(turno) && !CaixaPossuiColetas(turno)) {
        LibereArquivoFechamento();
        MostreDialogoMensagem(TituloDaAplicacao(),
                              QString::fromUtf8("Este caixa não possui lançamentos registrados até o momento."),
                              mtCustom, 0, mrOk, mbOK);
        return nullptr;
    }
    if (!BD().FB_VerificarFuncoesExigemFirebird()) {
        LibereArquivoFechamento();
        if (s.FinalizeSistema) s.FinalizeSistema();
        return nullptr;
    }
    if (!c.FechamentoComContasAbertas && ExisteFichaAberta()) {
        TfrmMyTimerDialog::MostreDialogo(QString::fromUtf8("ATENÇÃO"),
                                         QString::fromUtf8("Existem CONTAS-CLIENTE PENDENTES impossibilitando o "
                                                           "fechamento deste caixa.\rFaça a baixa das mesmas antes de "
                                                           "prosseguir com o fechamento do caixa."),
                                         bdOk, mrOk, 0, 0, mrOk);
        LibereArquivoFechamento();
        return nullptr;
    }
    // A customer payment a killed till left half recorded is finished before the shift's entries count.
    RecuperePgtoClientePendente();
    // A fleet withdrawal the back office registered must be in the shift before it closes.
    if (!RegistreSaquesFrotaPendentes(turno)) {
        TfrmMyTimerDialog::MostreDialogo(QString::fromUtf8("ATENÇÃO"),
                                         QString::fromUtf8("Existem SAQUES DE FROTA registrados na retaguarda e ainda NÃO "
                                                           "gravados neste caixa, impossibilitando o seu fechamento.\rVerifique "
                                                           "a conexão com o banco de dados e tente novamente."),
                                         bdOk, mrOk, 0, 0, mrOk);
        LibereArquivoFechamento();
        return nullptr;
    }
    if (c.AutomacaoBombas) {
        e.MostrarStatus(QStringLiteral("Iniciando fechamento, aguarde..."));
        // Fuelings held by a sale that no longer runs would stay out of the count and the closing.
        if (e.BDAutConectado && !CupomAbertoEmOutroPDV())
            TBDAut::instancia().LiberarTodasSelecoes();
    }
    if (c.AutomacaoBombas && c.MaximoAbastecimentosPendentesFechamento < 999) {
        const int n = QdeAbastecimentosPendentesCaixa(turno);
        const int m = c.MaximoAbastecimentosPendentesFechamento;
        e.MostrarStatus({});
        if (n > m) {
            LibereArquivoFechamento();
            TfrmMyTimerDialog::MostreDialogo(
                QString::fromUtf8("ATENÇÃO"),
                m <= 0 ? QString::fromUtf8("O fechamento deste caixa só será permitido quando não houver abastecimento "
                                           "pendente!")
                       : QString::number(n) +
                             QString::fromUtf8(" abastecimentos pendentes\rO fechamento deste caixa só será "
                                               "permitido quando houver(em) no máximo ") +
                             QString::number(m) + QStringLiteral(" abastecimento(s) pendente(s)!"),
                bdOk, mrOk, 0, 0, mrOk);
            return nullptr;
        }
    }
    if (c.CartaoDistribuidor && c.AutomacaoBombas) {
        // The distributor's stations close a shift only with its day's fuelings sold and every
        // nozzle's electronic and mechanical totalizers registered.
        e.MostrarStatus(QStringLiteral("Verificando se existem abastecimentos PENDENTES deste caixa..."));
        const int n = QtdeAbastecimentosPendentesTurno(turno);
        if (n < 0) {
            e.MostrarStatus({});
            LibereArquivoFechamento();
            MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível consultar os abastecimentos PENDENTES deste caixa "
                                         "no módulo de automação.\rFechamento do caixa não permitido!"));
            return nullptr;
        }
        if (n >= 1) {
            e.MostrarStatus({});
            LibereArquivoFechamento();
            if (n == 1)
                MostreDialogoMensagem(QStringLiteral("ABASTECIMENTO PENDENTE"),
                                      QString::fromUtf8("Existe 1 abastecimento realizado na data do caixa ainda "
                                                        "PENDENTE.Por favor, registre a venda deste abastecimento "
                                                        "para prosseguir com o fechamento do caixa!"),
                                      mtWarning, 0, mrOk, mbOK);
            else
                MostreDialogoMensagem(QStringLiteral("ABASTECIMENTOS PENDENTES"),
                                      QStringLiteral("Existem ") + QString::number(n) +
                                          QString::fromUtf8(" abastecimentos realizados na data do caixa ainda "
                                                            "PENDENTES.Por favor, registre a venda destes "
                                                            "abastecimentos para prosseguir com o fechamento do caixa!"),
                                      mtWarning, 0, mrOk, mbOK);
            return nullptr;
        }
        e.MostrarStatus(QStringLiteral("Verificando se o caixa pode ser finalizado, aguarde..."));
        bool consultou = true;
        if (!VerifiqueEncerrantesPendentes(turno, true, &consultou)) {
            e.MostrarStatus({});
            LibereArquivoFechamento();
            if (consultou &&
                perguntaFech(QString::fromUtf8("ATENÇÃO"),
                             QString::fromUtf8("Deseja realizar o lançamento dos encerrantes eletrônicos e mecânicos "
                                               "agora?")) == mrYes &&
                s.RegistreEncerrantesMecanicos)
                s.RegistreEncerrantesMecanicos(turno);
            return nullptr;
        }
        e.MostrarStatus({});
    }
    if (!ObtenhaExclusividadeFechamento(turno)) {
        LibereArquivoFechamento();
        return nullptr;
    }
    auto fechamento = std::make_unique<FechamentoCaixa>();
    e.MostrarStatus(QString::fromUtf8("Lendo informações do caixa, aguarde..."));
    fechamento->QtdeLancamentosCarregados = fechamento->CarregueTurno(turno);
    if (fechamento->fechado() || fechamento->Caixa.isEmpty()) {
        e.MostrarStatus({});
        return nullptr;
    }
    fechamento->UltimoCupomInicio = FechamentoCaixa::UltimoCupomCaixa(turno);
    e.MostrarStatus({});
    // Without it no later sale of another terminal could be told apart.
    if (fechamento->UltimoCupomInicio < 0 || fechamento->QtdeLancamentosCarregados < 0) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível ler as vendas do caixa no banco de dados.\rVerifique a "
                                     "conexão com o banco de dados e tente novamente!"));
        return nullptr;
    }
    fechamento->btnOkHabilitado = true;
    return fechamento;
}
