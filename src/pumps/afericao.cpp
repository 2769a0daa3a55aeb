#include "pumps/afericao.h"

#include "pumps/apresentacao_ajuda.h"
#include "pumps/linha_encerrantes.h"

#include "cash/caixas.h"
#include "cash/config_caixa.h"
#include "cash/turnos.h"
#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/grava_cupom.h"
#include "coupon/rodape_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "data/bdaut.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_afericao.h"
#include "data/records/registros_ordenados.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/automacao_bicos.h"
#include "pumps/cache_bicos.h"
#include "pumps/lista_abastecimentos.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "printers/impfiscal.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/servicos_vendas.h"

namespace {

QString arquivoAfericoes() { return caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")); }

// From a thousand litres on, a calibration needs the pump intervention that caused it.
const Valor LitrosComIntervencao = Valor::deInteiro(1000);

// Registration numbers that never stand as the intervening company.
constexpr int64_t CnpjsRecusadosAfericao[] = {11111111111111LL, 22222222222222LL, 99999999999999LL};

// The product of a nozzle's record; 0 when the nozzle cannot be read.
int32_t codigoProdutoBico(int32_t indice) {
    RegBico b;
    return ReturnBico_ByIndex(indice, b) ? b.leia<"CodProduto">() : 0;
}

bool bicoComAutomacao(int32_t indice) {
    RegBico b;
    if (!ReturnBico_ByIndex(indice, b)) return false;
    const QString hexa = b.leia<"Hexa">().trimmed();
    return !hexa.isEmpty() && hexa != QLatin1String("ND");
}

}  // namespace

OpcoesAfericao& opcoesAfericao() {
    static OpcoesAfericao o;
    return o;
}

bool CarregueOpcoesAfericao() {
    OpcoesAfericao& o = opcoesAfericao();
    o = OpcoesAfericao();
    // A new copy is taken over first; an "EMPTY" one deletes the working copy.
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169082.PEMU"));
    const bool lido = leitura.lido();
    const QStringList& linhas = leitura.linhas;
    const auto valor = [&linhas](const char* chave) {
        const QString k = QString::fromLatin1(chave);
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(k, Qt::CaseInsensitive)) {
                const QString v = l.trimmed().mid(k.size()).trimmed();
                return v.compare(QLatin1String("EMPTY"), Qt::CaseInsensitive) == 0 ? QString() : v;
            }
        return QString();
    };
    const auto ligado = [&valor](const char* chave) { return valor(chave).startsWith(u'T', Qt::CaseInsensitive); };
    if (lido) {
        o.UsuarioExclusivo = ligado("OP82_UtilizarUsuarioExclusivoParaRealizarAfericaoPDV=");
        o.CodigoUsuarioExclusivo = valor("OP82_CodigoUsuarioExclusivoAfericao=").toInt();
        o.VariacaoObrigatoria = ligado("OP82_PreenchimentoObrigatorio_Variacao=");
        o.ConfirmaImpressao = ligado("OP82_ConfirmaImpressao_Afericao=");
        RegFuncionario f;
        if (o.CodigoUsuarioExclusivo > 0 && ReturnFuncionario_ByCodigoPemu(o.CodigoUsuarioExclusivo, f))
            o.CodigoAferidor = f.leia<"CODIGO">();
    }
    // The screens that refuse the calibrator as operator, seller or responsible.
    frmMain().Config.FuncionarioAfericao = o.CodigoAferidor;
    configCaixa().CodigoAferidor = o.CodigoAferidor;
    configVendas().CodigoFuncionarioAferidor = o.CodigoAferidor;
    return lido;
}

QStringList AfericaoTurno::LinhasComprovanteAfericao(const QString& caixa, const QString& responsavel, int32_t numeroBico,
                                                     const QString& descricaoBico, Valor volume, const QString& finalidade,
                                                     int largura) {
    const auto esquerda = [largura](const QString& t) { return t.left(largura).leftJustified(largura); };
    QStringList l{CentralizeTexto(QStringLiteral("A F E R I C A O"), largura),
                  esquerda(QStringLiteral("TURNO      : ") + caixa),
                  esquerda(QStringLiteral("RESP. TURNO: ") + responsavel),
                  QString(largura, '='),
                  CentralizeTexto('(' + IntToStrZeros(2, numeroBico) + QStringLiteral(") ") + descricaoBico, largura),
                  CentralizeTexto(QStringLiteral("VOLUME AFERIDO : ") + ValorToTextoMilhar(3, volume) + QStringLiteral(" L"),
                                  largura),
                  QString(largura, ' '),
                  QString(largura, ' '),
                  QString(4, ' ') + QString(largura - 8, '_') + QString(4, ' '),
                  CentralizeTexto(QStringLiteral("RESPONSAVEL"), largura),
                  QString(largura, ' ')};
    const QString f = finalidade.trimmed();
    const int parte = largura - 13;
    for (int i = 0; parte > 0 && i < f.size(); i += parte)
        l << esquerda((i == 0 ? QStringLiteral("FINALIDADE : ") : QString(13, ' ')) + f.mid(i, parte).trimmed());
    return l;
}

QStringList AfericaoTurno::LinhasAfericaoGerencial(Valor codigoBarras, const QString& produto, int32_t numeroBico,
                                                   Valor volume, Valor encerranteFinal, int largura) {
    const QString inicio = QString::number(codigoBarras.parteInteira()).rightJustified(14, '0') + ' ' +
                           produto.left(16).leftJustified(16) + ' ';
    return {QStringLiteral("AFERIÇÃO DE BICO").leftJustified(largura),
            inicio + (ValorToTextoMilhar(3, volume) + 'L').rightJustified(std::max(0, largura - int(inicio.size()))),
            QStringLiteral("#AB:") + LinhaEncerrantes(numeroBico, encerranteFinal - volume, encerranteFinal, volume)};
}

// The intervention, the employee who made it and the coupon it follows, as every calibration
// record of the form carries them.
void AfericaoTurno::graveIntervencao(RegAfericao& r) const {
    r.grave<"NUMERO_INTERVENCAO">(NumeroIntervencao.trimmed().left(14));
    r.grave<"MOTIVO_INTERVENCAO">(Motivo.trimmed().left(80));
    r.grave<"EMPRESA_INTERVENTORA">(EmpresaInterventora.trimmed().left(40));
    r.grave<"INTERVENTOR">(NomeInterventor.trimmed().left(40));
    if (CPFCNPJValido(ReturnSoDigitos(CNPJ)))
        r.grave<"CNPJ_INTERVENTORA">(Valor::deInteiro(ReturnSoDigitos(CNPJ).toLongLong()));
    if (CPFCNPJValido(ReturnSoDigitos(CPF))) r.grave<"CPF_INTERVENTOR">(Valor::deInteiro(ReturnSoDigitos(CPF).toLongLong()));
    if (codigoPemuFuncionario > 0) {
        r.grave<"FUNCIONARIO">(indiceFuncionario);
        r.grave<"FUNCIONARIO_CODPEMU">(codigoPemuFuncionario);
    }
    r.grave<"CUPOM">(ReturnNovoIndexFieldCupom() - 1);
    r.grave<"DATA_REGISTRO">(DataToDiaSerial(ReturnDataAtual()));
}

bool AfericaoTurno::TransposicaoEstoque(const QString& finalidade) {
    static const QStringList formas{QStringLiteral("TRANSPOSICAO DE ESTOQUE"), QStringLiteral("TRANSPOSICAO ESTOQUE"),
                                    QStringLiteral("TRANSP ESTOQUE"),          QStringLiteral("TRANSP EST"),
                                    QStringLiteral("T.E"),                     QStringLiteral("TE")};
    return formas.contains(UpperCaseSemAcentos(finalidade.trimmed()));
}

QString AfericaoTurno::LimiteVariacao(const QString& texto) {
    if (texto.trimmed().isEmpty()) return texto;
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v == 0) return QStringLiteral("0");
    return QString::number(qBound(-200, v, 200));
}

bool AfericaoTurno::Abra(int32_t t) {
    EstadoMain& e = frmMain();
    e.MostrarStatus(QStringLiteral("Obtendo Informações do Caixa, Aguarde..."));
    RegCaixaTotal linha;
    RegCaixa caixa;
    RegFuncionario responsavel;
    const auto falhe = [&e](const QString& m) {
        e.MostrarStatus({});
        MostreMensagem(m);
        return false;
    };
    if (!CaixaTotalAberto(t, linha))
        return falhe(QStringLiteral("Não foi possível abrir as informações do caixa aberto solicitado!"));
    const QString lista = BicosDoTurno(linha);
    if (lista.trimmed().isEmpty())
        return falhe(QStringLiteral("Este caixa não possui bicos de abastecimento sob sua responsabilidade!"));
    if (!LeiaRegCaixa(linha.leia<"CAIXA">(), caixa))
        return falhe(QStringLiteral("Não foi possível abrir as informações do caixa solicitado!"));
    if (!ReturnFuncionario_ByIndex(responsavel, linha.leia<"RESPONSAVEL">()))
        return falhe(
            QStringLiteral("Não foi possível abrir as informações do funcionário responsável pelo caixa solicitado!"));
    if (!VerifiqueAcessoBicos(false)) return falhe(QStringLiteral("Arquivo principal de bicos não foi encontrado!"));
    turno = t;
    Caixa = caixa.leia<"DESCRICAO">().trimmed();
    Func = responsavel.leia<"NOME">().trimmed();
    bicos.clear();
    for (const QString& entrada : lista.split(']', Qt::SkipEmptyParts)) {
        const QString codigo = entrada.section('[', -1).trimmed();
        bool numero = !codigo.isEmpty();
        for (const QChar c : codigo) numero = numero && c.isDigit();
        if (!numero) continue;
        RegBico b;
        if (!ReturnBico_ByIndex(codigo.toInt(), b)) {
            MostreMensagem(QStringLiteral("Não foi possível ler informações do bico com código de BD:") + codigo +
                           QStringLiteral("\rEste bico foi eliminado fisicamente do banco de dados!"));
            continue;
        }
        bicos.push_back({b.leia<"CodigoVenda">(), b.leia<"INDEXFIELD">(), b.leia<"Identificacao">().trimmed()});
    }
    QStringList config;
    CarregueConfigINI(config);
    ValorMaximoAfericao =
        LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("ValorMaximoAfericao"), config).toInt();
    CarregueOpcoesAfericao();
    VariacaoObrigatoria = opcoesAfericao().VariacaoObrigatoria;
    ConfirmaImpressao = opcoesAfericao().ConfirmaImpressao;
    e.MostrarStatus({});
    listeAfericoes();
    linhaAtual = bicos.empty() ? -1 : 0;
    if (linhaAtual == 0) ExibaBicoSelecionado(0);
    return true;
}

void AfericaoTurno::listeAfericoes() {
    feitas.clear();
    auto a = abraArquivoRegistros(arquivoAfericoes(), RegAfericao::Tamanho, ModoAbertura::Leitura);
    if (!a) return;
    RegAfericao r;
    int64_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p < 0) return;
    for (const int64_t total = a->quantidade(); p < total; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) {
            MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo \"AFERICAO.DAT\"! Tecle ENTER para continuar."));
            continue;
        }
        if (r.chave() != turno) break;
        adicione(turno, r.bytes());
    }
}

void AfericaoTurno::adicione(int32_t, const QByteArray& bytes) {
    const RegAfericao r = RegAfericao::deBytes(bytes);
    RegBico b;
    if (!ReturnBico_ByIndex(r.leia<"BICO">(), b)) return;
    Feita f;
    f.numero = b.leia<"CodigoVenda">();
    f.indice = b.leia<"INDEXFIELD">();
    f.descricao = b.leia<"Identificacao">().trimmed();
    f.finalidade = r.leia<"FINALIDADE">();
    f.volume = ValorToTexto3Dec(r.leia<"VOLUME">());
    f.encerrante = ValorToTextoMilhar(3, r.leia<"ENCERRANTE">());
    f.data = DiaSerialToData(r.leia<"DATA_ABASTECIMENTO">());
    f.hora = MinutosToHora(r.leia<"HORA_ABASTECIMENTO">());
    f.registro = bytes;
    feitas.push_back(f);
}

void AfericaoTurno::ExibaBicoSelecionado(int linha) {
    linhaAtual = linha;
    Atual = Valor();
    Cabecalho.clear();
    Litros.clear();
    codigoPemuBico = codigoPemuProduto = 0;
    DataAutomacao = DataToDiaSerial(ReturnDataAtual());
    HoraAutomacao = HoraToSegundos(ReturnHoraAtual()) / 60;
    ChaveAbastecimento.clear();
    if (linha < 0 || linha >= int(bicos.size())) return;
    RegBico b;
    if (!ReturnBico_ByIndex(bicos[size_t(linha)].indice, b)) return;
    Atual = b.leia<"EncerranteAtual">();
    codigoPemuBico = b.leia<"CodigoPemu">();
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) {
        MostreMensagem(QStringLiteral("Código de Identificação do Produto Referente a Este Bico Não foi Encontrado!"));
        return;
    }
    Cabecalho = p.leia<"DESCRICAO">().trimmed();
    codigoPemuProduto = p.leia<"CODIGOPEMU">();
}

bool AfericaoTurno::ListaEnter() {
    // With the pump-reading module calibrations come from the fuelings list (Ctrl+A): the
    // slides show how, and no typed calibration is offered.
    if (frmMain().Config.LeituraBombasAtiva) {
        TfrmHelp_SlideShow::Execute(QStringLiteral("AFERICAO"));
        return false;
    }
    if (linhaAtual < 0 || linhaAtual >= int(bicos.size())) {
        MostreMensagem(QStringLiteral("Selecione um bico para registrar a aferição!"));
        return false;
    }
    if (pnEditVisivel) return true;
    pnEditVisivel = true;
    Litros.clear();
    Finalidade.clear();
    campoFoco = QStringLiteral("pnEdit_Litros");
    return true;
}

bool AfericaoTurno::pnEdit_LitrosEnter() {
    if (!frmMain().Config.LeituraBombasAtiva || linhaAtual < 0 || linhaAtual >= int(bicos.size()) ||
        !bicoComAutomacao(bicos[size_t(linhaAtual)].indice))
        return false;
    const int32_t numero = bicos[size_t(linhaAtual)].numero;
    if (numero < 1 || numero > 999) {
        campoFoco = QStringLiteral("Lista");
        return false;
    }
    // Only while the register asks does the list hand its choice to the register.
    ServicosFinalizados& s = servicosFinalizados();
    s.PreenchaAfericao = [this](const LinhaFinalizado& l) { PreenchaDoAbastecimento(l); };
    if (abraListaFinalizados) abraListaFinalizados(numero);
    else ExibaAbastecimentosPendentes(numero, ListaFinalizados::ModoAfericao, true, false, false);
    s.PreenchaAfericao = nullptr;
    return true;
}

void AfericaoTurno::PreenchaDoAbastecimento(const LinhaFinalizado& l) {
    CodigoAbastecimento = l.codigo;
    VendedorAbastecimento = 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select CODIGO_VENDEDOR from ABASTECIMENTOS where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), l.codigo);
    if (q->abra() && !q->eof()) VendedorAbastecimento = q->campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro();
    Litros = FormateTextoMilhar(l.colunas[3], 3);
    pnEditVisivel = true;
    campoFoco = QStringLiteral("pnEdit_Finalidade");
    Atual = TextoToValor3Dec(QString(l.colunas[6]).remove('.'));
    DataAutomacao = l.colunas[7].toInt();
    HoraAutomacao = l.colunas[8].toInt();
    ChaveAbastecimento = l.colunas[9];
}

bool AfericaoTurno::CodigoExit(const QString& codigo) {
    NomeFuncionario.clear();
    indiceFuncionario = codigoPemuFuncionario = 0;
    RegFuncionario f;
    if (!ReturnFuncionario_ByCodigo(f, TextoToInteiro(codigo))) {
        CodigoFuncionario.clear();
        return false;
    }
    CodigoFuncionario = IntToStrZeros(3, f.leia<"CODIGO">());
    NomeFuncionario = f.leia<"NOME">().trimmed();
    indiceFuncionario = f.leia<"INDEXFIELD">();
    codigoPemuFuncionario = f.leia<"CODIGOPEMU">();
    return true;
}

bool AfericaoTurno::ValideAfericao() {
    const auto falhe = [this](const char* campo, const QString& texto) {
        campoFoco = QString::fromLatin1(campo);
        MostreMensagem(texto);
        return false;
    };
    if (Finalidade.trimmed().size() < 2) return falhe("pnEdit_Finalidade", QStringLiteral("Informe a finalidade desta aferição."));
    if (linhaAtual < 0 || linhaAtual >= int(bicos.size()) || bicos[size_t(linhaAtual)].indice <= 0)
        return falhe("Lista", QStringLiteral("Selecione um bico e entre com o valor em litros da aferição!"));
    // Several fuelings bring their own litres, checked when they were selected.
    const Valor litros = multiplas ? Valor() : TextoToValor3Dec(QString(Litros).remove('.'));
    if (!multiplas && litros <= Valor()) return falhe("pnEdit_Litros", QStringLiteral("Valor em litros inválido!"));
    if (ValorMaximoAfericao > 0 && litros > Valor::deInteiro(ValorMaximoAfericao))
        return falhe("pnEdit_Litros", QStringLiteral("Aferição máxima permitida = ") + QString::number(ValorMaximoAfericao) +
                                          QStringLiteral(" Litros!"));
    if (litros >= LitrosComIntervencao && NumeroIntervencao.trimmed().isEmpty())
        return falhe("pnEdit_NumeroIntervencao",
                     QStringLiteral("Para aferições de volume superior a 1.000L, é obrigatório o preenchimento dos campos "
                                    "de intervenção.\rInforme o número da intervenção na bomba que gerou este "
                                    "abastecimento!"));
    const bool cpfValido = CPFCNPJValido(ReturnSoDigitos(CPF));
    const bool cnpjValido = CPFCNPJValido(ReturnSoDigitos(CNPJ));
    if (!NumeroIntervencao.trimmed().isEmpty()) {
        if (Motivo.trimmed().size() < 3) return falhe("pnEdit_Motivo", QStringLiteral("Informe o motivo desta intervenção."));
        if (cpfValido && NomeInterventor.trimmed().size() < 3)
            return falhe("pnEdit_NomeInterventor", QStringLiteral("Informe o nome o responsável pela intervenção."));
        if (!cpfValido && NomeInterventor.trimmed().size() >= 3)
            return falhe("pnEdit_CPF", QStringLiteral("Informe o CPF do responsável pela intervenção."));
        if (cnpjValido && EmpresaInterventora.trimmed().size() < 3)
            return falhe("pnEdit_EmpresaInterventora", QStringLiteral("Informe o nome da empresa responsável pela intervenção."));
        if (!cnpjValido && EmpresaInterventora.trimmed().size() >= 3)
            return falhe("pnEdit_CNPJ", QStringLiteral("Informe o CNPJ da empresa responsável pela intervenção."));
        if (NomeInterventor.trimmed().size() < 3 && EmpresaInterventora.trimmed().size() < 3)
            return falhe("pnEdit_NomeInterventor",
                         QStringLiteral("Informe os dados do interventor e/ou da empresa interventora."));
        if (codigoPemuFuncionario <= 0)
            return falhe("pnEdit_Cod",
                         QStringLiteral("Identifique o(a) funcionário(a) responsável pelo registro deste lançamento."));
    }
    if (!multiplas && VariacaoObrigatoria && Variacao.trimmed().isEmpty())
        return falhe("pnEdit_Variacao",
                     QStringLiteral("É obrigatório informar a variação de volume da aferição para prosseguir."));
    if (!ReturnSoDigitos(CPF).isEmpty() && !cpfValido) return falhe("pnEdit_CPF", QStringLiteral("CPF inválido."));
    if (!ReturnSoDigitos(CNPJ).isEmpty() && !cnpjValido) return falhe("pnEdit_CNPJ", QStringLiteral("CNPJ inválido."));
    if (codigoPemuFuncionario > 0 && !ConfiraSenhaFuncionario(indiceFuncionario, Senha))
        return falhe("pnEdit_Senha", QStringLiteral("Senha do(a) funcionário(a) inválida!"));
    if (NomeInterventor.contains(QLatin1String("PEMU")))
        return falhe("pnEdit_NomeInterventor", QStringLiteral("Nome do interventor inválido!"));
    if (EmpresaInterventora.contains(QLatin1String("PEMU")))
        return falhe("pnEdit_EmpresaInterventora", QStringLiteral("Nome da empresa interventora inválido!"));
    const int64_t numeroCnpj = ReturnSoDigitos(CNPJ).toLongLong();
    for (const int64_t recusado : CnpjsRecusadosAfericao)
        if (numeroCnpj == recusado) return falhe("pnEdit_CNPJ", QStringLiteral("Informe um CNPJ válido!"));
    if (indiceFuncionario <= 0)
        return falhe("pnEdit_Cod",
                     QStringLiteral("Identifique o(a) funcionário(a) responsável pelo registro deste lançamento."));
    if (!VerifiqueAcessoFuncionario(43, indiceFuncionario)) {
        campoFoco = QStringLiteral("pnEdit_Cod");
        return false;
    }
    if (opcoesAfericao().ativo() && !AbastecimentosDoAferidor()) {
        QString nome;
        ReturnNomeFuncionario_ByCodigoPemu(opcoesAfericao().CodigoUsuarioExclusivo, nome);
        campoFoco = multiplas ? QStringLiteral("bLista") : QStringLiteral("Lista");
        MostreInformacao(QStringLiteral("Os abastecimentos marcados em vermelho não foram realizados pelo usuário ") +
                         nome.trimmed() + QStringLiteral("."));
        return false;
    }
    return true;
}

bool AfericaoTurno::AbastecimentosDoAferidor() const {
    const OpcoesAfericao& o = opcoesAfericao();
    if (multiplas) {
        for (const Selecionado& s : selecionados)
            if (!o.doAferidor(s.vendedor)) return false;
        return true;
    }
    // One fueling chosen on its nozzle's list: its seller as the automation recorded it.
    return CodigoAbastecimento > 0 && o.doAferidor(VendedorAbastecimento);
}

bool AfericaoTurno::pnEdit_btnOkClick() {
    campoFoco.clear();
    if (!ValideAfericao()) return false;
    const BicoTurno& b = bicos[size_t(linhaAtual)];
    EmitaBipe();
    if (MostreDialogoMensagem(TituloDaAplicacao(),
                              QStringLiteral("Confirma registro da aferição de ") + Litros.trimmed() +
                                  QStringLiteral(" litros no bico \"") + IntToStrZeros(3, b.numero) + QStringLiteral(" - ") +
                                  b.descricao + QStringLiteral("\"?"),
                              mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes) {
        campoFoco = QStringLiteral("pnEdit_Finalidade");
        return false;
    }
    EstadoMain& e = frmMain();
    e.MostrarStatus(QStringLiteral("Registrando aferição, aguarde..."));
    const Valor volume = TextoToValor3Dec(QString(Litros).remove('.'));
    RegAfericao r;
    r.grave<"COD_CAIXA">(turno);
    r.grave<"VOLUME">(volume);
    r.grave<"BICO">(b.indice);
    r.grave<"BICO_CODPEMU">(codigoPemuBico);
    r.grave<"PRODUTO_CODPEMU">(codigoPemuProduto);
    r.grave<"FINALIDADE">(TransposicaoEstoque(Finalidade) ? QStringLiteral("TRANSPOSICAO DE ESTOQUE")
                                                         : Finalidade.trimmed().left(30));
    r.grave<"ENCERRANTE">(Atual);
    r.grave<"DATA_ABASTECIMENTO">(DataAutomacao);
    r.grave<"HORA_ABASTECIMENTO">(HoraAutomacao);
    r.grave<"CHAVE_ABASTECIMENTO">(Valor::deInteiro(ChaveAbastecimento.trimmed().toLongLong()));
    graveIntervencao(r);
    r.grave<"VARIACAO">(LimiteVariacao(Variacao).toInt());
    // Without its record the closing and the export would miss a calibration the totalizer
    // counts: nothing else moves, and the panel stays for another try.
    if (GraveRegistroOrdenado(arquivoAfericoes(), r, true) != ResultadoGravacao::Ok) {
        e.MostrarStatus({});
        MostreMensagem(QStringLiteral("Erro em disco ao salvar informações da aferição! FAÇA UM COMPROVANTE."));
        campoFoco = QStringLiteral("pnEdit_Finalidade");
        return false;
    }
    if (!AtualizeEncerranteBico(b.indice, volume, Atual))
        MostreMensagem(QStringLiteral("Erro ao atualizar o encerrante atual do bico aferido!"));
    if (e.Config.LeituraBombasAtiva && CodigoAbastecimento > 0 && bicoComAutomacao(b.indice)) {
        e.MostrarStatus(QStringLiteral("Excluindo abastecimento registrado, aguarde..."));
        TBDAut::instancia().RealizeBaixaAbastecimentos(
            true, DelimitadorCampos + QString::number(CodigoAbastecimento) + DelimitadorCampos, -1);
    }
    e.MostrarStatus({});
    CodigoAbastecimento = VendedorAbastecimento = 0;
    adicione(turno, r.bytes());
    const bool comprovante =
        !ConfirmaImpressao || MostreDialogoMensagem(TituloDaAplicacao(), QStringLiteral("Deseja imprimir o comprovante de aferição?"),
                                                    mtConfirmation, 0, mrYes, mbYes | mbNo) != mrNo;
    // No fiscal printer on the station: no receipt.
    if (comprovante && impressoraFiscalRelatorios()) ImprimaComprovanteAfericao(r);
    CanceleEdicao();
    return true;
}

// The nozzle is read again for each report: one removed from the file meanwhile prints nothing.
void AfericaoTurno::ImprimaAfericaoGerencial(const RegAfericao& r) const {
    RegBico bico;
    if (!ReturnBico_ByIndex(r.leia<"BICO">(), bico)) {
        MostreInformacao(QStringLiteral("Erro ao ler informações do bico de abastecimento."));
        return;
    }
    EstadoMain& e = frmMain();
    RegProduto produto;
    if (e.PortaECF <= 0 || !ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto)) return;
    e.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString mensagem;
    ImpFiscal_ImprimeRelatorioGerencialNomeado(
        uint16_t(e.PortaECF), QStringLiteral("AFERICAO BICO"),
        LinhasAfericaoGerencial(ReturnCodigoBarrasProduto(produto), produto.leia<"DESCRICAO">().trimmed(),
                                bico.leia<"CodigoVenda">(), r.leia<"VOLUME">(), r.leia<"ENCERRANTE">(), e.ColunasECF),
        1, mensagem);
    e.MostrarStatus({});
}

void AfericaoTurno::ImprimaComprovanteAfericao(const RegAfericao& r) const {
    ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios();
    if (!impressora) return;
    ImprimaAfericaoGerencial(r);
    RegBico bico;
    if (!ReturnBico_ByIndex(r.leia<"BICO">(), bico)) {
        MostreInformacao(QStringLiteral("Erro ao ler informações do bico de abastecimento."));
        return;
    }
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Imprimindo comprovante de aferição, aguarde..."));
    const int resultado = impressora->ImprimaRelatorioGerencial(
        LinhasComprovanteAfericao(Caixa, Func, bico.leia<"CodigoVenda">(), bico.leia<"Identificacao">().trimmed(),
                                  r.leia<"VOLUME">(), r.leia<"FINALIDADE">(), e.ColunasECF),
        e.PortaECF);
    e.ProcessandoFechar();
    if (resultado != 0) impressora->MostraErro(resultado);
}

QString AfericaoTurno::InformacoesAdicionais(int linha) const {
    if (linha < 0 || linha >= int(feitas.size())) return {};
    const Feita& f = feitas[size_t(linha)];
    return QStringLiteral("Informações adicionais deste registro: \r\rEncerrante ao final do abastecimento: ") + f.encerrante +
           QStringLiteral("\rData do abastecimento: ") + f.data + QStringLiteral("\rHora do abastecimento: ") + f.hora.left(5);
}

namespace {

QString arquivoHistoricoFinalidades() { return caminho(frmMain().PastaTemp, QStringLiteral("AUTOMACAO.CACHE")); }

}  // namespace

void AfericaoTurno::CarregueHistoricoFinalidades() {
    if (!historicoFinalidades.isEmpty()) return;
    QStringList linhas;
    if (CarregueArquivoTexto(arquivoHistoricoFinalidades(), linhas)) historicoFinalidades = linhas;
}

void AfericaoTurno::FinalidadeExit() { historicoFinalidades << Finalidade.trimmed(); }

bool AfericaoTurno::GuardeHistoricoFinalidades() const {
    if (historicoFinalidades.isEmpty()) return true;
    return GraveArquivoTexto(arquivoHistoricoFinalidades(), historicoFinalidades.join(QStringLiteral("\r\n")));
}

void AfericaoTurno::CanceleEdicao() {
    pnEditVisivel = false;
    Litros.clear();
    Finalidade.clear();
    Variacao.clear();
    NumeroIntervencao.clear();
    Motivo.clear();
    NomeInterventor.clear();
    CPF.clear();
    EmpresaInterventora.clear();
    CNPJ.clear();
    Senha.clear();
    CodigoAbastecimento = VendedorAbastecimento = 0;
    campoFoco = QStringLiteral("Lista");
    ExibaBicoSelecionado(linhaAtual);
}

// --- Several fuelings at once -------------------------------------------------------------------

namespace {

const QString AbortadoMultiplas = QStringLiteral("\r\rRegistro de múltiplas aferições abortado.");

// This till's selection on the automation database, by fueling.
bool abraSelecaoAfericao(ConsultaPtr& q, TransacaoPtr& t) {
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select * from ABASTECIMENTOS where PDV_SELECAO = :PDV_SELECAO and DELETED <> :DELETED "
                                "order by INDEXFIELD asc"));
    q->parametro(QStringLiteral("PDV_SELECAO"), frmMain().NumeroPDV);
    q->parametro(QStringLiteral("DELETED"), QStringLiteral("T"));
    return q->abra();
}

}  // namespace

std::function<void(int32_t)>& AfericaoTurno::telaMultiplas() {
    static std::function<void(int32_t)> tela;
    return tela;
}

bool AfericaoTurno::ValideAbastecimentosSelecionados() {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Lendo abastecimentos selecionados, aguarde..."));
    ConsultaPtr q;
    TransacaoPtr t;
    const auto falhe = [&e](const QString& m, bool erro) {
        e.ProcessandoFechar();
        if (erro) MostreErro(m);
        else MostreInformacao(m);
        return false;
    };
    if (!abraSelecaoAfericao(q, t) || q->eof())
        return falhe(QStringLiteral("ATENÇÃO!\r\rNenhum abastecimento foi selecionado para realização da aferição. "
                                    "Selecione o abastecimento desejado com a BARRA DE ESPAÇO e tente novamente."),
                     true);
    for (; !q->eof(); q->proximo()) {
        const QString hexa = q->campo(QStringLiteral("BICO")).texto();
        RegBico b;
        if (!ReturnBico_ByIndex(cacheBicos().BICOS_ReturnCodigoByHexa(hexa), b))
            return falhe(QStringLiteral("ATENÇÃO!\rFalha ao ler informações do bico hexa ") + hexa + '.' + AbortadoMultiplas,
                         false);
        const Valor volume = q->campo(QStringLiteral("VOLUME")).valor();
        if (ValorMaximoAfericao > 0 && volume > Valor::deInteiro(ValorMaximoAfericao))
            return falhe(QStringLiteral("ATENÇÃO!\rO abastecimento do bico ") + QString::number(b.leia<"CodigoVenda">()) +
                             QStringLiteral(" com volume de ") + ValorToTextoMilhar(3, volume) +
                             QStringLiteral(" no valor de R$ ") +
                             ValorToTextoMilhar(2, q->campo(QStringLiteral("VALOR")).valor()) +
                             QStringLiteral(" excede o volume máximo configurado para registro de aferição (") +
                             QString::number(ValorMaximoAfericao) + QStringLiteral("L).") + AbortadoMultiplas,
                         false);
    }
    e.ProcessandoFechar();
    return true;
}

bool AfericaoTurno::VerifiqueBicosSelecionados(const QString& bicosDoTurno) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Verificando os bicos selecionados, aguarde..."));
    ConsultaPtr q;
    TransacaoPtr t;
    if (abraSelecaoAfericao(q, t))
        for (; !q->eof(); q->proximo()) {
            const int32_t indice = cacheBicos().BICOS_ReturnCodigoByHexa(q->campo(QStringLiteral("BICO")).texto());
            if (bicosDoTurno.contains('[' + QString::number(indice) + ']')) continue;
            e.ProcessandoFechar();
            e.MostrarStatus({});
            MostreErro(QStringLiteral("ATENÇÃO\rO Bico ") + QString::number(indice) +
                       QStringLiteral(" não foi selecionado para utilização por este caixa!") + AbortadoMultiplas);
            return false;
        }
    e.ProcessandoFechar();
    return true;
}

void AfericaoTurno::ListeAbastecimentosSelecionados() {
    selecionados.clear();
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Lendo abastecimentos selecionados, aguarde..."));
    ConsultaPtr q;
    TransacaoPtr t;
    QList<int32_t> semCombustivel;
    if (abraSelecaoAfericao(q, t)) {
        e.ProcessandoAbrir(QStringLiteral("Listando abastecimentos selecionados, aguarde..."));
        for (; !q->eof(); q->proximo()) {
            const QString hexa = q->campo(QStringLiteral("BICO")).texto();
            RegBico b;
            if (!ReturnBico_ByIndex(cacheBicos().BICOS_ReturnCodigoByHexa(hexa), b)) {
                MostreInformacao(QStringLiteral("ATENÇÃO!\rFalha ao ler informações do bico hexa ") + hexa + '.' +
                                 AbortadoMultiplas);
                break;
            }
            const int32_t numero = b.leia<"CodigoVenda">();
            if (semCombustivel.contains(numero)) continue;
            RegProduto p;
            if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) {
                semCombustivel << numero;
                MostreInformacao(QStringLiteral("ATENÇÃO!\rFalha ao ler informações do combustível do bico ") +
                                 QString::number(numero) +
                                 QStringLiteral(".\r\rOs abastecimentos desse bico não serão listados para registro de "
                                                "aferição."));
                continue;
            }
            Selecionado s;
            s.numero = numero;
            s.indice = b.leia<"INDEXFIELD">();
            s.codigoPemuBico = b.leia<"CodigoPemu">();
            s.codigoPemuProduto = p.leia<"CODIGOPEMU">();
            s.sigla = b.leia<"SiglaTanque">().trimmed();
            s.volume = q->campo(QStringLiteral("VOLUME")).valor();
            s.ppl = q->campo(QStringLiteral("PPL")).valor();
            s.valor = q->campo(QStringLiteral("VALOR")).valor();
            s.encerrante = q->campo(QStringLiteral("ENCERRANTE")).valor();
            s.data = q->campo(QStringLiteral("DATA")).inteiro();
            s.hora = q->campo(QStringLiteral("HORA")).inteiro();
            s.chave = Valor::deInteiro(q->campo(QStringLiteral("CHAVE_ABASTECIMENTO")).inteiro64());
            s.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
            s.vendedor = q->campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro();
            selecionados.push_back(s);
        }
    }
    e.ProcessandoFechar();
    linhaSelecionado = selecionados.empty() ? -1 : 0;
}

bool AfericaoTurno::AbraMultiplas(int32_t t) {
    if (!ValideAbastecimentosSelecionados()) return false;
    RegCaixaTotal linha;
    if (CaixaTotalAberto(t, linha) && !BicosDoTurno(linha).trimmed().isEmpty() &&
        !VerifiqueBicosSelecionados(BicosDoTurno(linha)))
        return false;
    if (!Abra(t)) return false;
    multiplas = true;
    ListeAbastecimentosSelecionados();
    pnEditVisivel = true;
    campoFoco = QStringLiteral("pnEdit_Finalidade");
    return true;
}

int AfericaoTurno::VerifiqueVariacoesInformadas() {
    if (!VariacaoObrigatoria) return -1;
    for (int i = 0; i < int(selecionados.size()); ++i)
        if (selecionados[size_t(i)].variacao.trimmed().isEmpty()) {
            MostreMensagem(QStringLiteral("É obrigatório informar a variação de volume de todas as aferições para prosseguir."));
            linhaSelecionado = i;
            campoFoco = QStringLiteral("PnAlteraVariacao");
            return i;
        }
    return -1;
}

void AfericaoTurno::AtualizeVariacaoLinha(int linha, const QString& texto) {
    if (linha < 0 || linha >= int(selecionados.size())) return;
    selecionados[size_t(linha)].variacao = LimiteVariacao(texto);
}

bool AfericaoTurno::jaRegistrada(Valor chave) const {
    if (chave <= Valor()) return false;
    auto a = abraArquivoRegistros(arquivoAfericoes(), RegAfericao::Tamanho, ModoAbertura::Leitura);
    if (!a) return false;
    RegAfericao r;
    int64_t p = BusqueRegistroPorChave(*a, turno, r);
    for (const int64_t total = a->quantidade(); p >= 0 && p < total; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados()) || r.chave() != turno) break;
        if (r.leia<"CHAVE_ABASTECIMENTO">() == chave) return true;
    }
    return false;
}

QString AfericaoTurno::linhaComprovanteMultiplo(const Selecionado& s, Valor volume) const {
    RegBico b;
    RegProduto p;
    if (!ReturnBico_ByIndex(s.indice, b) || !ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) return {};
    const QStringList campos{QString::number(ReturnCodigoBarrasProduto(p).parteInteira()),
                             p.leia<"DESCRICAO">().trimmed(),
                             ValorToTextoMilhar(3, volume),
                             QStringLiteral("L"),
                             QString::number(LimiteVariacao(s.variacao).toInt()),
                             ValorToTexto(s.valor),
                             QStringLiteral("#AB:") + LinhaEncerrantes(s.numero, s.encerrante - volume, s.encerrante, volume)};
    QString linha;
    for (const QString& c : campos) linha += DelimitadorCampos + c + DelimitadorCampos;
    return linha;
}

QStringList AfericaoTurno::LinhasComprovanteMultiplo(const QStringList& linhas, const QString& finalidade,
                                                     const QString& caixa, const QString& responsavel, int largura) {
    if (linhas.isEmpty()) return {};
    const int w = qMax(largura, 24);
    const auto esquerda = [](const QString& t, int n) { return t.left(n).leftJustified(n); };
    const auto direita = [](const QString& t, int n) { return t.right(n).rightJustified(n); };
    QStringList r{esquerda(QStringLiteral("AFERIÇÃO DE BICO"), w - 23) + direita(QStringLiteral("VARIAÇÃO"), 10) +
                  direita(QStringLiteral("VOLUME"), 13)};
    for (const QString& l : linhas) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, l, c, 7);
        const QString codigo = IntToStrZeros(14, c.value(0).toLongLong());
        r << esquerda(codigo + ' ' + esquerda(c.value(1), 16), w - 23) + direita(c.value(4), 10) +
                 direita(c.value(2) + c.value(3), 13);
        r << esquerda(c.value(6), w);
    }
    r << QString(w, '=') << CentralizeTexto(QStringLiteral("A F E R I Ç Ã O"), w)
      << esquerda(QStringLiteral("TURNO      : ") + caixa, w) << esquerda(QStringLiteral("RESP. TURNO: ") + responsavel, w);
    const QString f = finalidade.trimmed();
    for (int i = 0; i < f.size(); i += w - 13)
        r << esquerda((i == 0 ? QStringLiteral("FINALIDADE : ") : QString(13, ' ')) + f.mid(i, w - 13).trimmed(), w);
    r << QString(w, '=') << QString(w, ' ') << esquerda(QString(4, ' ') + QString(w - 8, '_') + QString(4, ' '), w)
      << CentralizeTexto(QStringLiteral("RESPONSÁVEL"), w) << QString(w, ' ');
    return r;
}

bool AfericaoTurno::RegistreAfericoesSelecionadas() {
    campoFoco.clear();
    if (ocupado || !ValideAfericao()) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(TituloDaAplicacao(), QStringLiteral("Confirma registro das aferições selecionadas?"),
                              mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes) {
        campoFoco = QStringLiteral("pnEdit_Finalidade");
        return false;
    }
    ocupado = true;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Registrando aferições, aguarde..."));
    bool comprovante = true;
    if (ConfirmaImpressao)
        comprovante = MostreDialogoMensagem(TituloDaAplicacao(), QStringLiteral("Deseja imprimir o comprovante de aferição?"),
                                            mtConfirmation, 0, mrYes, mbYes | mbNo) != mrNo;
    QStringList linhas;
    const QString finalidade = Finalidade.trimmed().left(30);
    for (int j = 0; j < int(selecionados.size()); ++j) {
        const Selecionado& s = selecionados[size_t(j)];
        linhaSelecionado = j;
        RegAfericao r;
        r.grave<"COD_CAIXA">(turno);
        r.grave<"VOLUME">(s.volume);
        r.grave<"BICO">(s.indice);
        r.grave<"BICO_CODPEMU">(s.codigoPemuBico);
        r.grave<"PRODUTO_CODPEMU">(s.codigoPemuProduto);
        r.grave<"FINALIDADE">(finalidade);
        r.grave<"ENCERRANTE">(s.encerrante);
        r.grave<"DATA_ABASTECIMENTO">(s.data);
        r.grave<"HORA_ABASTECIMENTO">(s.hora);
        graveIntervencao(r);
        r.grave<"VARIACAO">(LimiteVariacao(s.variacao).toInt());
        r.grave<"CHAVE_ABASTECIMENTO">(s.chave);
        r.grave<"VALOR_ABASTECIMENTO">(s.valor);
        // A registration cut short before the write-off leaves the fueling selected; run again, it
        // is written off without a second record or a second move of the totalizer.
        if (!jaRegistrada(s.chave)) {
            // An unrecorded calibration moves no totalizer and keeps its fueling pending and selected.
            if (GraveRegistroOrdenado(arquivoAfericoes(), r, true) != ResultadoGravacao::Ok) {
                MostreMensagem(QStringLiteral("Erro em disco ao salvar informações da aferição! FAÇA UM COMPROVANTE."));
                e.ProcessandoProgresso((j + 1) * 100 / int(selecionados.size()));
                continue;
            }
            if (!AtualizeEncerranteBico(s.indice, s.volume, s.encerrante))
                MostreMensagem(QStringLiteral("Erro ao atualizar o encerrante atual do bico aferido!"));
            adicione(turno, r.bytes());
        }
        if (e.Config.LeituraBombasAtiva && bicoComAutomacao(s.indice)) {
            e.MostrarStatus(QStringLiteral("Excluindo abastecimento registrado, aguarde..."));
            TBDAut::instancia().RealizeBaixaAbastecimentos(true, DelimitadorCampos + QString::number(s.id) + DelimitadorCampos,
                                                           -1);
            e.MostrarStatus({});
        }
        ListaAbastecimentos::DesvinculeCliente(s.id);
        if (comprovante) {
            const QString l = linhaComprovanteMultiplo(s, s.volume);
            if (!l.trimmed().isEmpty()) linhas << l;
        }
        e.ProcessandoProgresso((j + 1) * 100 / int(selecionados.size()));
    }
    ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios();
    if (comprovante && !linhas.isEmpty() && impressora) {
        const int resultado = impressora->ImprimaRelatorioGerencial(
            LinhasComprovanteMultiplo(linhas, Finalidade, Caixa, Func, e.ColunasECF), e.PortaECF);
        if (resultado != 0) impressora->MostraErro(resultado);
    }
    e.ProcessandoFechar();
    ocupado = false;
    return true;
}

// --- Cancellation ---------------------------------------------------------------------------------

int AfericaoTurno::CancelarAfericao(int linha) {
    if (linha < 0 || linha >= int(feitas.size()) || feitas[size_t(linha)].indice < 1) return 0;
    const Feita f = feitas[size_t(linha)];
    const RegAfericao alvo = RegAfericao::deBytes(f.registro);
    int32_t posicao = -1;
    {
        auto a = abraArquivoRegistros(arquivoAfericoes(), RegAfericao::Tamanho, ModoAbertura::Leitura);
        if (!a) return 1;
        // This very record: another of the same nozzle and litres may carry another fueling.
        RegAfericao r;
        int64_t p = BusqueRegistroPorChave(*a, turno, r);
        for (const int64_t total = a->quantidade(); p >= 0 && p < total; ++p) {
            if (!a->posicione(p) || !a->leia(r.dados())) {
                MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo \"AFERICAO.DAT\"! Tecle ENTER para continuar."));
                continue;
            }
            if (r.chave() != turno) break;
            if (r.bytes() == alvo.bytes()) {
                posicao = int32_t(p);
                break;
            }
        }
    }
    if (posicao < 0) return 4;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Cancelando aferição de ") + f.volume + QStringLiteral(" litros do bico [") +
                       QString::number(f.numero) + QStringLiteral("] ") + QString::number(f.numero) +
                       QStringLiteral(", aguarde..."));
    // The totalizer first: a nozzle that cannot take the litres back keeps its calibration record,
    // so file and totalizer never disagree.
    const Valor volume = alvo.leia<"VOLUME">();
    if (!AtualizeEncerranteBico(f.indice, Valor() - volume, Valor())) {
        e.ProcessandoFechar();
        return 3;
    }
    // Removed in place, journalled: a crash leaves the file with the record or without it.
    const int8_t removido = ExcluaRegistroPorPosicao(posicao, arquivoAfericoes(), RegAfericao::Tamanho);
    e.ProcessandoFechar();
    if (removido != 1) {
        // The record stays: the litres go back onto the totalizer.
        AtualizeEncerranteBico(f.indice, volume, Valor());
        return removido == -3 ? 4 : 2;
    }
    if (e.Config.LeituraBombasAtiva) {
        RegBico b;
        RegProduto p;
        const QString erro =
            QStringLiteral("Erro ao retornar abastecimento para o módulo de leitura de bombas! Informe o gerente responsável!");
        // The record is gone but the fueling is not pending again: not a cancellation done.
        if (!ReturnBico_ByIndex(f.indice, b)) {
            MostreMensagem(erro);
            return 5;
        }
        if (bicoComAutomacao(f.indice) && ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) {
            const Valor preco = p.leia<"VENDAFINAL">();
            if (!FB_QEVO_EstorneAbastecimento(b.leia<"CodigoVenda">(), 0, alvo.leia<"ENCERRANTE">(), preco,
                                              ArredondeValor(2, preco.vezes(volume)), volume)) {
                MostreMensagem(erro);
                return 5;
            }
        }
    }
    return 0;
}

bool AfericaoTurno::CanceleAfericao(int linha) {
    if (linha < 0 || linha >= int(feitas.size()) || feitas[size_t(linha)].indice <= 0) {
        MostreMensagem(QStringLiteral("Selecione uma aferição válida para ser cancelada!"));
        return false;
    }
    const auto& login = servicosVendas().PecaLogin;
    if ((login ? login(QString()) : 0) <= 0) return false;
    const Feita& f = feitas[size_t(linha)];
    EmitaBipe();
    if (MostreDialogoMensagem(TituloDaAplicacao(),
                              QStringLiteral("Deseja realmente cancelar a aferição de ") + f.volume +
                                  QStringLiteral(" litros no bico [") + QString::number(f.numero) + QStringLiteral("] ") +
                                  QString::number(f.numero) + '?',
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    static const char* const mensagens[] = {nullptr, "Arquivo de Aferições não encontrado!",
                                            "Erro ao criar arquivo temporário em disco!",
                                            "Erro ao retornar a litragem aferida para o bico!",
                                            "Lançamento de Aferição não encontrado!"};
    const int resultado = CancelarAfericao(linha);
    if (resultado == 5) {
        // Its message is shown; the record left the file, so the row leaves the list too.
        feitas.erase(feitas.begin() + linha);
        campoFoco = QStringLiteral("ListaDone");
        return false;
    }
    if (resultado != 0) {
        MostreMensagem(QString::fromUtf8(mensagens[resultado]));
        return false;
    }
    feitas.erase(feitas.begin() + linha);
    MostreInformacao(QStringLiteral("Aferição cancelada com sucesso!"));
    campoFoco = QStringLiteral("ListaDone");
    return true;
}
