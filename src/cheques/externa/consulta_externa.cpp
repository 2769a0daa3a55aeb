#include "cheques/externa/consulta_externa.h"

#include "cheques/leitora_cheques.h"
#include "cheques/simulador/servico_consulta_estacao.h"
#include "common/acesso_funcionarios.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/cheque_cmc7.h"
#include "common/codec.h"
#include "common/codigos_barras.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"
#include "reports/documentos_eletronicos_pdf.h"

#include <QTcpSocket>

namespace {

constexpr int SegundosEspera = 59;

bool formaDeCheque(int tipo) { return tipo == 2 || tipo == 3; }

int64_t inteiro(const QString& t) {
    bool ok = false;
    const int64_t n = ReturnSoDigitos(t).toLongLong(&ok);
    return ok ? n : 0;
}

QString mensagemRespostaAlheia() { return QStringLiteral("Resposta do servidor de consulta de cheques não corresponde à consulta!"); }

// The document the answer names, where its service puts it; 0 when it names none.
int64_t documentoDaResposta(int tipo, const RespostaSeparada& r) {
    const int i = tipo == 2 ? 10 : 5;
    return i < r.principal.size() ? r.principal[i].toLongLong() : 0;
}

}  // namespace

bool ConsultaChequeOnLineHabilitada(int16_t& tipoServico) {
    QStringList config;
    CarregueConfigINI(config);
    const QString secao = QStringLiteral("Modulo de Vendas - Consulta e Impressão de Cheques");
    const QString habilita = LeiaINI(secao, QStringLiteral("VeriCheck_Habilita"), config).trimmed().toUpper();
    const int tipo = TextoToInteiro(LeiaINI(secao, QStringLiteral("VeriCheck_TipoConsulta"), config));
    tipoServico = int16_t(tipo == 2 ? 2 : 1);
    return habilita.startsWith(u'S') || habilita.startsWith(u'T');
}

ServicosConsultaExterna& servicosConsultaExternaPrograma() {
    static ServicosConsultaExterna s;
    return s;
}

QString CampoRequisicao(const QString& campo) {
    QString t;
    t.reserve(campo.size());
    for (QChar c : campo)
        if (c != u';' && c.unicode() >= 32 && c.unicode() != 127 && c.category() != QChar::Other_Control) t += c;
    return t;
}

ConsultaChequeExterna::ConsultaChequeExterna(int32_t caixa, int16_t tipoServico, ServicosConsultaExterna servicos)
    : caixa_(caixa), tipoServico_(tipoServico), servicos_(std::move(servicos)) {
    if (!servicos_.leitora) servicos_.leitora = [](ChequeLido& c) { return LeiaCheque(c, false); };
    if (!servicos_.consultaTEF) servicos_.consultaTEF = servicosConsultaExternaPrograma().consultaTEF;
    PastaConsultas();
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &ConsultaChequeExterna::tique);
}

ConsultaChequeExterna::~ConsultaChequeExterna() {
    timer_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

QString ConsultaChequeExterna::titulo() const {
    switch (tipoServico_) {
    case 1: return QStringLiteral("   Consulta de cheques - Veri CCF");
    case 2: return QStringLiteral("   Consulta de cheques - Veri Check");
    default: return QStringLiteral("   Consulta de cheques");
    }
}

bool ConsultaChequeExterna::recarregueConfig() {
    configCarregada_ = CarregueConfigConsulta(config_);
    return configCarregada_;
}

ConsultaChequeExterna::Pagina ConsultaChequeExterna::abra() {
    paginaPedida_ = (recarregueConfig() || tipoServico_ <= 0) ? PaginaConsulta : PaginaConfig;
    return paginaPedida_;
}

namespace {

// The employees' pick list: the chosen one's code, 0 when cancelled.
int32_t escolhaCodigoFuncionario() {
    int32_t codigo = 0;
    return EscolhaFuncionario(QString(), &codigo) < 0 ? 0 : codigo;
}

}  // namespace

bool ConsultaChequeExterna::saiaFuncionario() {
    funcionarioNome.clear();
    codPemuFuncionario = 0;
    senha.clear();
    if (!cadastroFuncionarios()) return false;
    int32_t codigo = TextoToInteiro(codFuncionario.trimmed());
    // A code of no employee opens the pick list again; a few rounds at most.
    for (int rodada = 0; rodada < 3; ++rodada) {
        if (codigo <= 0) codigo = escolhaCodigoFuncionario();
        if (codigo <= 0) break;
        const int32_t indice = cadastroFuncionarios()->indicePorCodigo(codigo);
        if (indice <= 0) {
            codigo = 0;
            continue;
        }
        DadosFuncionario f;
        if (!cadastroFuncionarios()->porIndice(indice, f)) {
            MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
            break;
        }
        codFuncionario = IntToStrZeros(3, codigo);
        funcionarioNome = f.Nome.trimmed();
        codPemuFuncionario = f.CodigoPemu;
        return true;
    }
    codFuncionario.clear();
    return false;
}

bool ConsultaChequeExterna::confiraSenha() const {
    if (senha.isEmpty() || codFuncionario.isEmpty() || !cadastroFuncionarios()) return false;
    const int32_t indice = cadastroFuncionarios()->indicePorCodigo(TextoToInteiro(codFuncionario));
    return indice > 0 && cadastroFuncionarios()->confiraSenha(indice, senha) && TextoToInteiro(senha) > 0;
}

QList<ConsultaChequeExterna::FormaCheque> ConsultaChequeExterna::formasCheque() const {
    QList<FormaCheque> formas;
    std::unique_ptr<ArquivoRegistros> a =
        abraArquivoRegistros(ArquivoDados(QLatin1String(ArquivoFormasPagamento)),
                             TamanhoRegistroFormaPagamento(), ModoAbertura::Leitura);
    if (!a) return formas;
    RegFormaPagamento r;
    for (int64_t i = 0, n = a->quantidade(); i < n; ++i) {
        if (!a->posicione(i) || !a->leia(r.dados())) break;
        if (r.leia<"DELETED">() || !formaDeCheque(r.leia<"TIPO">())) continue;
        formas << FormaCheque{r.leia<"DESCRICAO">().trimmed(), r.leia<"CODIGOID">(), r.leia<"INDEXFIELD">(),
                              r.leia<"CODIGOPEMU">(), r.leia<"PRAZO">()};
    }
    return formas;
}

void ConsultaChequeExterna::escolhaForma(const FormaCheque& f) {
    formaPgto = f.descricao;
    codFormaPgto = f.indice;
    codPemuFormaPgto = f.codPemu;
    prazoFormaPgto = f.prazo;
    dataDeposito = f.prazo > 0 ? SomeDiasData(ReturnDataAtual(), f.prazo) : ReturnDataAtual();
}

bool ConsultaChequeExterna::informeFormaPagamento() {
    codFormaPgto = codPemuFormaPgto = prazoFormaPgto = 0;
    dataDeposito.clear();
    const QString texto = formaPgto.trimmed();
    if (SoDigitos(texto) && !texto.isEmpty()) {
        RegFormaPagamento f;
        if (!ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), f)) {
            MostreMensagem(QStringLiteral("Nenhuma forma de pagamento com este código foi encontrada!"));
            return false;
        }
        if (!formaDeCheque(f.leia<"TIPO">())) {
            MostreMensagem(QStringLiteral("ATENÇÃO: A forma de pagamento deve ser cheque!"));
            return false;
        }
        escolhaForma({f.leia<"DESCRICAO">().trimmed(), f.leia<"CODIGOID">(), f.leia<"INDEXFIELD">(), f.leia<"CODIGOPEMU">(),
                      f.leia<"PRAZO">()});
        return true;
    }
    for (const FormaCheque& f : formasCheque()) {
        if (f.descricao.compare(texto, Qt::CaseInsensitive) != 0) continue;
        escolhaForma(f);
        return true;
    }
    return false;
}

bool ConsultaChequeExterna::leiaChequeLeitora() {
    if (CMC7Valido(cmc7)) return true;
    ChequeLido lido;
    if (!servicos_.leitora || !servicos_.leitora(lido) || !CMC7Valido(lido.cmc7)) return false;
    banco = lido.banco, agencia = lido.agencia, cc = lido.conta, num = lido.numero;
    codCompensacao = lido.compensacao, cmc7 = lido.cmc7;
    return true;
}

void ConsultaChequeExterna::saiaValor() {
    if (!valor.trimmed().isEmpty()) valor = FormateTextoMilhar(valor, 2);
}

void ConsultaChequeExterna::saiaCNPJ() {
    if (CPFCNPJValido(cnpj)) cnpj = FormateCPFCNPJ(ReturnSoDigitos(cnpj));
}

void ConsultaChequeExterna::saiaDDD(QString& ddd, QString& numero) {
    const int n = TextoToInteiro(ddd.trimmed());
    if (n < 1) {
        ddd.clear();
        numero.clear();
    } else {
        ddd = IntToStrZeros(2, n);
    }
}

bool ConsultaChequeExterna::foneValido(const QString& ddd, const QString& numero) const {
    return ReturnSoDigitos(ddd).size() == 2 && ReturnSoDigitos(numero).size() == 8;
}

QString ConsultaChequeExterna::valideCampos() {
    saiaDDD(dddResidencial, telResidencial);
    saiaDDD(dddComercial, telComercial);
    saiaDDD(dddCelular, telCelular);
    const auto falha = [](const char* mensagem, const char* campo) {
        MostreInformacao(QString::fromUtf8(mensagem));
        return QString::fromLatin1(campo);
    };
    const auto vazio = [](const QString& a, const QString& b) { return a.trimmed().isEmpty() && b.trimmed().isEmpty(); };
    if (codPemuFuncionario <= 0) return falha("Selecione o funcionário responsável pela consulta!", "CodFuncionario");
    if (senha.isEmpty() || !confiraSenha()) return falha("Senha de acesso inválida!", "Senha");
    if (codFormaPgto <= 0) return falha("Selecione a forma de pagamento utilizada para a consulta!", "FormaPGTO");
    if (!CMC7Valido(cmc7)) return falha("CMC7 inválido!", "Banco");
    if (TextoToValor(valor).bruto() <= 0) return falha("Valor inválido!", "Valor");
    if (!CPFCNPJValido(cnpj)) return falha("CPF / CNPJ inválido!", "CNPJ");
    if (inteiro(identidade) <= 0) return falha("Identidade inválida!", "Identidade");
    if (placa.trimmed().size() != 8) return falha("Placa inválida!", "Placa");
    if (descricaoVeiculo.trimmed().size() <= 2) return falha("Informe a descrição do veículo!", "DescricaoVeiculo");
    const bool res = foneValido(dddResidencial, telResidencial), com = foneValido(dddComercial, telComercial),
               cel = foneValido(dddCelular, telCelular);
    if (!res && !com && !cel) return falha("Informe pelo menos um telefone!", "DDDResidencial");
    if (!res && !vazio(dddResidencial, telResidencial)) return falha("Telefone residencial inválido!", "DDDResidencial");
    if (!com && !vazio(dddComercial, telComercial)) return falha("Telefone comercial inválido!", "DDDComercial");
    if (!cel && !vazio(dddCelular, telCelular)) return falha("Telefone celular inválido!", "DDDCelular");
    return {};
}

QString ConsultaChequeExterna::monteRequisicao() const {
    const QString numero = CampoRequisicao(num.trimmed());
    const QString cheque = numero + QString::number(ReturnDigitoModulo11Seis(TextoToInteiro(numero)));
    const QStringList campos = {
        QStringLiteral("A"), tipoServico_ == 2 ? QStringLiteral("02") : QStringLiteral("01"), {}, {},
        ReturnSoDigitos(TireMascara(cnpj)), {}, CampoRequisicao(codCompensacao), CampoRequisicao(banco),
        CampoRequisicao(agencia), CampoRequisicao(cc), cheque, cheque, ReturnSoDigitos(dataDeposito),
        ReturnSoDigitos(valor), QStringLiteral("S"), ReturnSoDigitos(dddResidencial), ReturnSoDigitos(telResidencial),
        CampoRequisicao(config_.usuario), CampoRequisicao(config_.senha)};
    return campos.join(u';') + QStringLiteral(";\r");
}

RegConsultaCheque ConsultaChequeExterna::monteRegistro() const {
    RegConsultaCheque r;
    r.grave<"CODIGO">(0);
    r.grave<"DATA">(ReturnDiaSerialHoje());
    r.grave<"HORA">(HoraToMinutosComSinal(ReturnHoraAtual()));
    r.grave<"CODPEMU_FUNCIONARIO">(codPemuFuncionario);
    r.grave<"CAIXA">(caixa_);
    r.grave<"CPFCNPJ">(TextoInteiroToValor(ReturnSoDigitos(TireMascara(cnpj))));
    r.grave<"IDENTIDADE">(TextoInteiroToValor(ReturnSoDigitos(identidade)));
    r.grave<"PLACA">(placa.left(8));
    r.grave<"VEICULO">(descricaoVeiculo.trimmed().left(25));
    r.grave<"CMC7">(cmc7.left(34));
    r.grave<"FONE_RESIDENCIAL">(TextoInteiroToValor(ReturnSoDigitos(dddResidencial + telResidencial)));
    r.grave<"FONE_COMERCIAL">(TextoInteiroToValor(ReturnSoDigitos(dddComercial + telComercial)));
    r.grave<"FONE_CELULAR">(TextoInteiroToValor(ReturnSoDigitos(dddCelular + telCelular)));
    r.grave<"BANCO">(TextoToInteiro(banco));
    r.grave<"AGENCIA">(TextoToInteiro(agencia));
    r.grave<"NUMERO_CHEQUE">(TextoToInteiro(num));
    r.grave<"CONTA">(TextoInteiroToValor(ReturnSoDigitos(cc)));
    r.grave<"VALOR">(TextoToValor(valor));
    r.grave<"DATA_DEPOSITO">(dataDeposito.trimmed().isEmpty() ? 0 : DataToDiaSerial(dataDeposito));
    r.grave<"CODPEMU_FORMAPG">(codPemuFormaPgto);
    r.grave<"RESULTADO">(int16_t(0));
    r.grave<"TIPO_SERVICO">(int32_t(tipoServico_));
    return r;
}

void ConsultaChequeExterna::limpe() {
    if (ocupada()) return;
    for (QString* c : {&codFuncionario, &funcionarioNome, &senha, &formaPgto, &dataDeposito, &banco, &agencia, &cc, &num,
                       &valor, &cnpj, &identidade, &placa, &descricaoVeiculo, &dddResidencial, &telResidencial,
                       &dddComercial, &telComercial, &dddCelular, &telCelular, &cmc7, &codCompensacao})
        c->clear();
    codPemuFuncionario = codFormaPgto = codPemuFormaPgto = prazoFormaPgto = 0;
    mude();
}

bool ConsultaChequeExterna::consulte() {
    // Each consultation is billed: none while another waits.
    if (ocupada()) return false;
    if (!valideCampos().isEmpty()) return false;
    paginaPedida_ = PaginaConsulta;
    if (tipoServico_ == 0) {
        if (servicos_.consultaTEF) servicos_.consultaTEF(TextoToValor(valor));
        RegConsultaCheque r = monteRegistro();
        int32_t codigo = 0;
        if (RegistreConsulta(r, nullptr, nullptr, codigo) != ResultadoGravacaoConsulta::Ok)
            MostreErro(QString::fromUtf8(MensagemErroGravacaoConsulta));
        ultimoCodigo_ = codigo;
        ultimoGrau_ = 0;
        return false;
    }
    if (tipoServico_ != 1 && tipoServico_ != 2) return false;
    if (!recarregueConfig()) {
        MostreMensagem(QStringLiteral("Configurações do servidor de consulta de cheques inválidas!"));
        paginaPedida_ = PaginaConfig;
        return false;
    }
    const EnderecoConsulta endereco = EnderecoServicoConsulta(config_.host, config_.porta);
    if (endereco.host.isEmpty()) {
        MostreMensagem(QStringLiteral("ERRO: O serviço de consulta de cheques simulado não pôde ser iniciado!"));
        return false;
    }
    requisicao_ = monteRequisicao();
    resposta_.clear();
    estado_ = Estado::Conectando;
    status_ = QStringLiteral("Conectando...");
    mostraTempo_ = true;
    segundos_ = 60;
    socket_ = std::make_unique<QTcpSocket>();
    connect(socket_.get(), &QTcpSocket::connected, this, &ConsultaChequeExterna::conectado);
    connect(socket_.get(), &QTcpSocket::readyRead, this, &ConsultaChequeExterna::dadosChegaram);
    connect(socket_.get(), &QTcpSocket::errorOccurred, this, &ConsultaChequeExterna::falhaSocket);
    // The countdown runs from the start: a service that never accepts times out too.
    segundos_ = SegundosEspera;
    timer_.start();
    mude();
    socket_->connectToHost(endereco.host, quint16(endereco.porta));
    return true;
}

QString ConsultaChequeExterna::tempoRestante() const {
    if (!mostraTempo_) return {};
    if (estado_ == Estado::Conectando) return QStringLiteral("01:00");
    return QStringLiteral("00:") + IntToStrZeros(2, qMax(0, segundos_));
}

void ConsultaChequeExterna::conectado() {
    estado_ = Estado::Aguardando;
    status_ = QStringLiteral("Consultando, aguarde...");
    resposta_.clear();
    socket_->write(Codec::paraWin1252(requisicao_));
    mude();
}

void ConsultaChequeExterna::tique() {
    if (!ocupada()) {
        timer_.stop();
        return;
    }
    --segundos_;
    if (segundos_ < 0) {
        termine(QStringLiteral("TimeOUT!"));
        return;
    }
    mude();
}

void ConsultaChequeExterna::dadosChegaram() {
    if (estado_ != Estado::Aguardando || !socket_) return;
    resposta_ += socket_->readAll();
    if (resposta_.size() > TamanhoMaximoResposta) {
        termine(QStringLiteral("ERRO: Resposta do servidor de consulta de cheques inválida!"));
        return;
    }
    if (!resposta_.contains('\n')) return;
    processeResposta();
}

void ConsultaChequeExterna::falhaSocket() {
    if (!ocupada() || !socket_) return;
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError && resposta_.contains('\n')) return;
    termine(QStringLiteral("ERRO: ") + socket_->errorString());
}

void ConsultaChequeExterna::termine(const QString& mensagem) {
    timer_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_.release()->deleteLater();
    }
    estado_ = Estado::Ocioso;
    status_.clear();
    mostraTempo_ = false;
    mude();
    if (!mensagem.isEmpty()) MostreMensagem(mensagem);
}

void ConsultaChequeExterna::processeResposta() {
    QString resposta = Codec::deWin1252(resposta_);
    resposta.remove(u'\r').remove(u'\n').remove(QChar(0x0C));
    timer_.stop();
    AvaliacaoResposta a = AvalieResposta(tipoServico_, 0, resposta);
    // An answer for another document is not this consultation's.
    const int64_t documento = documentoDaResposta(tipoServico_, a.separada);
    if (a.separada.reconhecida && documento > 0 && documento != inteiro(TireMascara(cnpj))) {
        termine(QStringLiteral("ERRO: ") + mensagemRespostaAlheia());
        return;
    }
    RegConsultaCheque r = monteRegistro();
    r.grave<"RESULTADO">(a.grau);
    int32_t codigo = 0;
    bool respostaGravada = false;
    const int gravacao = RegistreConsulta(r, &resposta, &respostaGravada, codigo);
    ultimoCodigo_ = codigo;
    ultimoGrau_ = GrauExibido(a);
    if (codigo > 0 && !respostaGravada) MostreMensagem(QString::fromUtf8(MensagemErroArquivoConsulta));
    termine();
    ultimoRelatorio_ = a.relatorio;
    ultimoRelatorio_.codigo = codigo;
    if (codigo > 0) ExibaRespostaConsulta(tipoServico_, codigo, resposta, servicos_.exibaRelatorio, &ultimoRelatorio_);
    if (gravacao != ResultadoGravacaoConsulta::Ok) MostreErro(QString::fromUtf8(MensagemErroGravacaoConsulta));
}

void ConsultaChequeExterna::mude() {
    if (aoMudar) aoMudar();
}

int16_t ExibaRespostaConsulta(int tipoServico, int32_t codigo, const QString& resposta,
                              const std::function<void(const QString&)>& exibaRelatorio, RelatorioConsulta* relatorio) {
    const AvaliacaoResposta a = AvalieResposta(tipoServico, codigo, resposta);
    if (relatorio) *relatorio = a.relatorio;
    if (a.recusada) {
        MostreErro(QStringLiteral("Resposta do servidor de consulta de cheques inválida!"));
        return GrauExibido(a);
    }
    if (a.separada.erro) {
        MostreMensagem(a.separada.textoErro);
        return GrauExibido(a);
    }
    const QString arquivo = ArquivoRelatorioConsulta(codigo);
    if (!GraveRelatorioConsultaPDF(a.relatorio, arquivo)) return a.grau;
    if (exibaRelatorio) exibaRelatorio(arquivo);
    else ExecutarPemuPDF(arquivo);
    return a.grau;
}
