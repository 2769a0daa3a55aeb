#include "pumps/tanks/monitoramento_descarga.h"

#include "cash/fechamento/registros_fechamento.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/mensagens.h"
#include "common/placa_email_ip.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/regs_flags.h"
#include "pumps/comandos_automacao.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/listas_bicos.h"

#include <QMap>

namespace {

int32_t minutos(const QDateTime& t) { return t.time().hour() * 60 + t.time().minute(); }
int32_t dia(const QDateTime& t) { return DataToDiaSerial(t.date().toString(QStringLiteral("dd/MM/yyyy"))); }

// The processing panel up for one half, hidden on every way out.
struct PainelProcessando {
    std::function<void(const QString&)> mostre;
    ~PainelProcessando() { mostre({}); }
};

Valor encerranteDe(const QList<std::pair<int32_t, Valor>>& lista, int32_t bico) {
    for (const auto& [b, v] : lista)
        if (b == bico) return v;
    return {};
}

}  // namespace

MonitoramentoDescarga::MonitoramentoDescarga()
    : encerrante([](int32_t bico, Valor& v) {
          RegBico b;
          if (!ReturnBico_ByIndex(bico, b)) return false;
          v = b.leia<"EncerranteAtual">();
          return true;
      }),
      encerranteAutomacao([](int32_t numero, Valor& v) {
          QString texto;
          if (!Qevo_GetEncerranteSemPendencias(numero, true, texto)) return false;
          v = TextoToValor3Dec(texto.trimmed());
          return true;
      }),
      pausa(&AguardeMilissegundos),
      fornecedor([](const QString& cnpj, int32_t& codigo, QString& nome) {
          return LeiaFornecedorPorCNPJ(cnpj, codigo, nome) && codigo > 0;
      }) {}

void MonitoramentoDescarga::processando(const QString& texto) {
    Processando = texto;
    if (mudou) mudou();
}

namespace {

const QString SessaoDados = QStringLiteral("MONITOR DESCARGA");

}  // namespace

bool MonitoramentoDescarga::ChaveNFeExit(bool linhaIniciada) {
    const QString chave = ReturnSoDigitos(Dados.ChaveNFe);
    Dados.ChaveNFe = FormateChaveAcesso(chave);
    if (ExigeChaveNFe && linhaIniciada) {
        const char* erro = nullptr;
        if (chave.isEmpty()) erro = "Informe o número da chave de acesso da nota fiscal eletrônica!";
        else if (chave.size() != 44) erro = "Chave de acesso inválida! Certifique-se que digitou-a por completo!";
        else if (!ChaveNFeValida(chave)) erro = "Chave de acesso incorreta! Certifique-se que digitou-a corretamente!";
        if (erro) {
            TfrmMyTimerDialog::MostreAtencao(QString::fromUtf8(erro));
            return false;
        }
    }
    if (!ChaveNFeValida(chave)) return true;
    // The key's layout: issuer's CNPJ at 7-20, series at 23-25, number at 26-34.
    SerieNF = chave.mid(22, 3);
    NumeroNF = chave.mid(25, 9);
    const QString cnpj = QString::number(chave.mid(6, 14).toLongLong());
    int32_t codigo = 0;
    QString nome;
    if (fornecedor && fornecedor(cnpj, codigo, nome) && codigo > 0) {
        Dados.Fornecedor = codigo;
        NomeFornecedor = nome;
    } else {
        Dados.Fornecedor = 0;
        NomeFornecedor = QStringLiteral("CNPJ ") + cnpj + QString::fromUtf8(" não encontrado");
    }
    return true;
}

QString MonitoramentoDescarga::CPFExit(const QString& texto) {
    const QString d = ReturnSoDigitos(texto);
    if (d.isEmpty()) return {};
    if (CPFCNPJNumeroValido(d)) return FormateCPFCNPJInt64(Valor::deInteiro(d.toLongLong()));
    MostreErro(QString::fromUtf8("O CPF informado para o motorista é inválido! Redigite-o, por favor!"));
    return {};
}

void MonitoramentoDescarga::CarregueDadosLembrados() {
    REGS_LerValor(SessaoDados, QStringLiteral("CHAVE_NFE"), {}, Dados.ChaveNFe);
    REGS_LerValor(SessaoDados, QStringLiteral("PLACA"), {}, Dados.Placa);
    REGS_LerValor(SessaoDados, QStringLiteral("NOME_MOTORISTA"), {}, Dados.NomeMotorista);
    REGS_LerValor(SessaoDados, QStringLiteral("CPF_MOTORISTA"), {}, Dados.CPFMotorista);
    REGS_LerValor(SessaoDados, QStringLiteral("NUMERO_PEDIDO"), {}, Dados.NumeroPedido);
}

void MonitoramentoDescarga::GuardeDadosLembrados() const {
    REGS_GravarValor(SessaoDados, QStringLiteral("CHAVE_NFE"), {}, Dados.ChaveNFe);
    REGS_GravarValor(SessaoDados, QStringLiteral("PLACA"), {}, Dados.Placa);
    REGS_GravarValor(SessaoDados, QStringLiteral("NOME_MOTORISTA"), {}, Dados.NomeMotorista);
    REGS_GravarValor(SessaoDados, QStringLiteral("CPF_MOTORISTA"), {}, Dados.CPFMotorista);
    REGS_GravarValor(SessaoDados, QStringLiteral("NUMERO_PEDIDO"), {}, Dados.NumeroPedido);
}

bool MonitoramentoDescarga::MostreDadosEntrega(int32_t codigo, DadosEntrega& dados) {
    dados = DadosEntrega();
    Descarga d;
    if (!LeiaDescarga(codigo, d)) {
        MostreErroTitulo(QStringLiteral("Monitoramento de descarga"),
                         QStringLiteral("Erro SQL ao verificar os dados do monitoramento de descarga."));
        return false;
    }
    if (d.INDEXFIELD <= 0) return false;
    dados.ChaveNFe = FormateChaveAcesso(d.CHAVE_NFE);
    dados.Placa = d.PLACA;
    dados.CPFMotorista = d.MOTORISTA_CPF.isEmpty() ? QString() : FormateCPFCNPJInt64(Valor::deInteiro(d.MOTORISTA_CPF.toLongLong()));
    dados.NomeMotorista = d.MOTORISTA_NOME;
    dados.Fornecedor = d.FORNECEDORES_MAIN_ID;
    return true;
}

bool MonitoramentoDescarga::ChaveNFeValida(const QString& chave) {
    const QString d = ReturnSoDigitos(chave);
    if (d.size() != 44) return false;
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += d[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    const int digito = resto < 2 ? 0 : 11 - resto;
    return d[43].digitValue() == digito;
}

Valor MonitoramentoDescarga::VendaEntreEncerrantes(Valor inicial, Valor final) {
    if (inicial <= Valor() || final <= Valor()) return {};
    const Valor i = ReduzaEncerranteSeisDigitos(inicial), f = ReduzaEncerranteSeisDigitos(final);
    if (f >= i) return f - i;
    // A six-digit counter that passed 999.999,999 starts again from zero.
    const Valor virada = f + Valor::deInteiro(1000000) - i;
    return virada < Valor::deInteiro(100000) ? virada : Valor();
}

bool MonitoramentoDescarga::Carregue() {
    Linhas.clear();
    QStringList bicos;
    ListeBicos(bicos, false);
    if (bicos.isEmpty()) {
        MostreInformacao(QString::fromUtf8("Nenhuma informação de tanques e bicos foi encontrada!"));
        return false;
    }
    QMap<int32_t, LinhaMonitoramento> porTanque;
    for (const QString& l : std::as_const(bicos)) {
        QStringList c;
        SepareCampos(DelimitadorCampos, l, c);
        const int32_t tanque = TextoToInteiro(c.value(0));
        if (tanque <= 0) continue;
        LinhaMonitoramento& linha = porTanque[tanque];
        linha.tanque = tanque;
        linha.sigla = c.value(2).trimmed();
        linha.bicos << TextoToInteiro(c.value(4));
    }
    for (LinhaMonitoramento linha : std::as_const(porTanque)) {
        Descarga d;
        if (LeiaDescargaAberta(linha.tanque, d, linha.iniciais) && d.INDEXFIELD > 0) {
            linha.codigo = d.INDEXFIELD;
            linha.diaInicio = d.DATAINICIAL;
            linha.minutosInicio = d.HORAINICIAL;
            linha.volumeInicio = d.VOLUMEINICIAL;
        }
        Linhas << linha;
    }
    if (Linhas.isEmpty()) {
        MostreInformacao(QString::fromUtf8("Nenhum bico/tanque válido foi encontrado!"));
        return false;
    }
    return true;
}

bool MonitoramentoDescarga::leiaEncerrantes(const LinhaMonitoramento& l, bool inicio,
                                             QList<std::pair<int32_t, Valor>>& lidos) {
    lidos.clear();
    processando(QString::fromUtf8("Obtendo encerrante atual dos bicos vinculados ao tanque, aguarde..."));
    if (l.bicos.isEmpty()) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi identificado bico vinculado a este tanque!"));
        return false;
    }
    const auto semRegistro = [](int32_t b) {
        MostreErro(QString::fromUtf8("Não foi possível abrir informações do bico BD ") + QString::number(b) +
                   QString::fromUtf8("! Processo interrompido!"));
        return false;
    };
    const auto entreBicos = [&] {
        if (!lidos.isEmpty() && pausa) pausa(PausaEntreBicos);
    };
    if (!LeituraBombas) {
        EmitaBipe();
        if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"),
                                  QString::fromUtf8("Serão armazenados os encerrantes de todos os bicos ligados a este tanque. "
                                                    "Para que a descarga seja corretamente calculada, é necessário que todas as "
                                                    "vendas destes bicos tenham sido lançadas.\rConfirma?"),
                                  mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes)
            return false;
        for (const int32_t b : std::as_const(l.bicos)) {
            entreBicos();
            Valor v;
            if (!encerrante(b, v)) return semRegistro(b);
            lidos << std::pair{b, v};
        }
        return true;
    }
    for (const int32_t b : std::as_const(l.bicos)) {
        entreBicos();
        RegBico bico;
        const bool lido = ReturnBico_ByIndex(b, bico);
        if (!lido && inicio) return semRegistro(b);
        const int32_t numero = lido ? bico.leia<"CodigoVenda">() : b;
        processando(QString::fromUtf8("Obtendo encerrante do bico ") + QString::number(numero) +
                    QString::fromUtf8(", aguarde..."));
        Valor v;
        if (!lido || !encerranteAutomacao || !encerranteAutomacao(numero, v) || v <= Valor()) {
            MostreErro(QString::fromUtf8("Não foi possível ler encerrante do bico ") + QString::number(numero) +
                       QString::fromUtf8("!\rCertifique-se que o bico NÃO está sendo utilizado e tente novamente."));
            return false;
        }
        lidos << std::pair{b, v};
    }
    return true;
}

bool MonitoramentoDescarga::mecaTanque(const LinhaMonitoramento& l, Valor& volume) {
    processando(QString::fromUtf8("Realizando medição no tanque ") + QString::number(l.tanque) +
                QString::fromUtf8(", aguarde..."));
    QString erro;
    if (meca(l.tanque, volume, erro)) return true;
    MostreErro(QString::fromUtf8("Não foi possível ler o tanque! Verifique as conexões de rede e se o software "
                                 "PEMUMedição está on-line.") +
               (erro.isEmpty() ? QString() : QStringLiteral("\r") + erro));
    return false;
}

bool MonitoramentoDescarga::InicieMonitoramento(int i) {
    if (i < 0 || i >= Linhas.size()) return false;
    LinhaMonitoramento& l = Linhas[i];
    QList<std::pair<int32_t, Valor>> iniciais;
    const PainelProcessando painel{[this](const QString& t) { processando(t); }};
    if (!leiaEncerrantes(l, true, iniciais)) return false;
    Valor volume;
    if (!mecaTanque(l, volume)) return false;
    const QDateTime agora = this->agora();
    // A delivery started again on the same tank replaces the open one.
    int32_t anterior = 0;
    if (l.codigo > 0) {
        Descarga velha;
        if (!LeiaDescarga(l.codigo, velha)) {
            MostreErro(QString::fromUtf8("Erro ao abrir informações do monitormanento de descarga ") + QString::number(l.codigo) +
                       QStringLiteral("!"));
            return false;
        }
        anterior = velha.INDEXFIELD;
    }
    QList<EncerranteNovo> encerrantes;
    if (!encerrantesParaGravar(iniciais, true, encerrantes)) return false;
    Descarga d;
    d.TANQUE = l.tanque;
    d.DATAINICIAL = dia(agora);
    d.HORAINICIAL = minutos(agora);
    d.COMBUSTIVEL = l.sigla.left(5);
    d.VOLUMEINICIAL = volume;
    d.RESPONSAVEL = Responsavel;
    d.RESPONSAVEL_CODIGOPEMU = ResponsavelPemu;
    FalhaGravacaoDescarga falha = FalhaGravacaoDescarga::Nenhuma;
    if (!GraveInicioDescarga(anterior, d, Dados, encerrantes, falha)) {
        MostreErro(falha == FalhaGravacaoDescarga::Encerrantes
                       ? QString::fromUtf8("Erro em disco ao salvar registro de início de monitoramento do tanque - "
                                           "ENCERRANTES INICIAIS!")
                       : QString::fromUtf8("Erro em disco ao salvar registro de início de monitoramento do tanque!"));
        return false;
    }
    l.codigo = d.INDEXFIELD;
    l.diaInicio = d.DATAINICIAL;
    l.minutosInicio = d.HORAINICIAL;
    l.volumeInicio = volume;
    l.iniciais = iniciais;
    return true;
}

bool MonitoramentoDescarga::encerrantesParaGravar(const QList<std::pair<int32_t, Valor>>& lidos, bool inicio,
                                                  QList<EncerranteNovo>& lista) {
    lista.clear();
    for (const auto& [b, v] : lidos) {
        RegBico bico;
        if (!ReturnBico_ByIndex(b, bico)) {
            MostreErro(QString::fromUtf8("Erro ao abrir informações do bico ") + QString::number(b) +
                       (inicio ? QString::fromUtf8(" ao registrar encerrantes iniciais!")
                               : QString::fromUtf8(" ao registrar encerrantes finais!")));
            return false;
        }
        lista << EncerranteNovo{b, bico.leia<"CodigoVenda">(), bico.leia<"CodigoPemu">(), v};
    }
    return true;
}

bool MonitoramentoDescarga::ValideDadosEntrega(bool exigeChave) {
    const auto recuse = [](const char* texto) {
        TfrmMyTimerDialog::MostreAtencao(QString::fromUtf8(texto));
        return false;
    };
    const QString chave = ReturnSoDigitos(Dados.ChaveNFe);
    if (!chave.isEmpty() && chave.size() != 44) return recuse("Chave de acesso inválida! Certifique-se que digitou-a por completo!");
    if (!chave.isEmpty() && !ChaveNFeValida(chave))
        return recuse("Chave de acesso incorreta! Certifique-se que digitou-a corretamente!");
    if (chave.isEmpty() && exigeChave) return recuse("Informe o número da chave de acesso da nota fiscal eletrônica!");
    if (ExigePedido && Dados.NumeroPedido.trimmed().isEmpty()) return recuse("Informe o número do pedido!");
    if (!PlacaValida(Dados.Placa)) return recuse("Informe uma placa válida para o caminhão!");
    if (Dados.NomeMotorista.trimmed().size() <= 3) return recuse("Informe o nome completo do(a) motorista!");
    if (!CPFCNPJNumeroValido(ReturnSoDigitos(Dados.CPFMotorista))) return recuse("Informe o CPF do(a) motorista!");
    return true;
}

bool MonitoramentoDescarga::FinalizeMonitoramento(int i) {
    if (i < 0 || i >= Linhas.size()) return false;
    LinhaMonitoramento& l = Linhas[i];
    if (l.codigo <= 0) {
        MostreErro(QString::fromUtf8("Código do monitoramento NÃO encontrado!"));
        return false;
    }
    if (!ValideDadosEntrega(ExigeChaveNFe)) return false;
    const QDateTime agora = this->agora();
    const Valor inicio = DiaSerialMinutosToSegundos(l.diaInicio, l.minutosInicio);
    const Valor fim = DiaSerialMinutosToSegundos(dia(agora), minutos(agora));
    if (fim - inicio < Valor::deInteiro(600) &&
        MostreDialogoMensagem(QStringLiteral("Final de monitoramento"),
                              QString::fromUtf8("ATENÇÃO\r\rEste monitoramento foi iniciado em ") + DiaSerialToData(l.diaInicio) +
                                  QString::fromUtf8(" às ") + MinutosToHora(l.minutosInicio).left(5) +
                                  QString::fromUtf8("! Deseja realmente finalizá-lo?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    QList<std::pair<int32_t, Valor>> finais;
    const PainelProcessando painel{[this](const QString& t) { processando(t); }};
    if (!leiaEncerrantes(l, false, finais)) return false;
    Valor volume;
    if (!mecaTanque(l, volume)) return false;
    if (l.iniciais.isEmpty()) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível abrir as informações da leitura dos encerrantes no início "
                                     "do monitoramento da descarga! Processo abortado!"));
        return false;
    }
    Valor vendas;
    for (const auto& [b, inicial] : std::as_const(l.iniciais)) vendas += VendaEntreEncerrantes(inicial, encerranteDe(finais, b));
    Descarga d;
    if (!LeiaDescarga(l.codigo, d) || d.INDEXFIELD <= 0) {
        MostreErro(QString::fromUtf8("Erro de leitura no registro de monitoramento de descarga!"));
        return false;
    }
    d.DATAFINAL = dia(agora);
    d.HORAFINAL = minutos(agora);
    d.VOLUMEFINAL = volume;
    d.VENDASPERIODO = vendas;
    // Delivered litres with the decimals cut, as shown.
    d.DESCARGA = Valor::deInteiro((volume - d.VOLUMEINICIAL + vendas).parteInteira());
    QList<EncerranteNovo> encerrantes;
    if (!encerrantesParaGravar(finais, false, encerrantes)) return false;
    FalhaGravacaoDescarga falha = FalhaGravacaoDescarga::Nenhuma;
    if (!GraveFinalDescarga(d, Dados, encerrantes, falha)) {
        MostreErro(falha == FalhaGravacaoDescarga::Encerrantes
                       ? QString::fromUtf8("Erro em disco ao salvar registro de final de monitoramento do tanque - "
                                           "ENCERRANTES FINAIS!")
                       : QString::fromUtf8("Erro de gravação no registro de monitoramento de descarga!"));
        return false;
    }
    l.diaFim = d.DATAFINAL;
    l.minutosFim = d.HORAFINAL;
    l.volumeFim = volume;
    l.vendas = vendas;
    l.descarga = d.DESCARGA;
    l.finais = finais;
    Dados = DadosEntrega();
    return true;
}
