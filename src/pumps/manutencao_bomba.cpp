#include "pumps/manutencao_bomba.h"

#include "cash/caixas.h"
#include "cash/exportacao/exportacao_acerto.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/grava_cupom.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "printers/impfiscal.h"
#include "pumps/automacao_bicos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/descontinuidade_encerrante.h"
#include "pumps/linha_encerrantes.h"
#include "registry/escolhas.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/nozzles/tanques.h"

#include <algorithm>

namespace {

const QString OrigemSalvar = QStringLiteral("(frmManutencaoBomba_Main.btnSalvarClick) ");

// Registration numbers that never stand as the intervening company.
constexpr int64_t CnpjsRecusadosManutencao[] = {11111111111111LL, 22222222222222LL, 99999999999999LL};

QString encerranteManutencao(Valor v) { return ValorToTextoMilhar(3, v); }

}  // namespace

bool ManutencaoBomba::PrepareDescontinuidade(const DescontinuidadeEncerrante& d, int32_t t) {
    descontinuidade = true;
    turno = t;
    nomeFuncionario = d.NomeOperador;
    indiceFuncionario = d.indiceOperador;
    codigoPemuFuncionario = d.codigoPemuOperador;
    data = ReturnDataAtual();
    hora = ReturnHoraAtual();
    bicos.clear();
    for (const DescontinuidadeEncerrante::Entrada& e : d.entradas) {
        RegBico r;
        RegCombustivel combustivel;
        if (!ReturnBico_ByCodigoVenda(e.bico.toInt(), r) ||
            !ReturnCombustivel_ByTanqueLMC(r.leia<"TanqueLMC">(), combustivel))
            continue;
        Bico b;
        b.numero = r.leia<"CodigoVenda">();
        b.indice = r.leia<"INDEXFIELD">();
        b.codigoPemu = r.leia<"CodigoPemu">();
        b.bomba = r.leia<"IDBomba">().trimmed().toInt();
        b.combustivel = combustivel.leia<"INDEXFIELD">();
        b.descricao = r.leia<"Identificacao">().trimmed();
        b.abastecimento = e.id;
        b.anterior = e.anterior;
        b.posterior = e.posterior;
        b.diferenca = e.diferenca;
        bicos.push_back(b);
        data = DiaSerialToData(e.dia);
        hora = MinutosToHora(e.minutos) + QStringLiteral(":00");
    }
    modificado = false;
    return !VerifiqueAbastecimentosPendentes();
}

// --- A maintenance registered from the menu ------------------------------------------------------

std::function<bool()>& ManutencaoBomba::emissaoPendentes() {
    static std::function<bool()> f;
    return f;
}

bool ManutencaoBomba::VerifiqueAbastecimentosPendentes() {
    const bool automacao = configVendas().QEVO_Ativa;
    if (frmMain().PAFExigeAutomacao && !automacao) {
        MostreInformacao(QStringLiteral("O registro de MANUTENÇÃO DAS BOMBAS só poderá ser realizado com o sistema "
                                        "interligado às BOMBAS de abastecimento!"));
        return true;
    }
    if (!telaVendas()) {
        if (!automacao || QdeAbastecimentosPendentes() <= 0) return false;
        MostreInformacao(QStringLiteral(
            "ATENÇÃO\r\rOs abastecimentos PENDENTES devem ser registrados ANTES do registro de manutenção da bomba.\r"
            "Efetue a venda manualmente ou, se desejar que este processo seja feito automaticamente, entre na tela de "
            "VENDAS do caixa e tecle \"ALT+F11\" para acessar este menu novamente!"));
        return true;
    }
    if (!automacao || QdeAbastecimentosPendentes() <= 0) return false;
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("Para que o registro de manutenção de bomba seja registrado, é necessário "
                                             "que NENHUM abastecimento esteja PENDENTE. Deseja registrar venda dos "
                                             "abastecimentos PENDENTES automaticamente?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes) {
        MostreInformacao(QStringLiteral("O registro de manutenção da bomba NÃO poderá ser realizado com abastecimentos "
                                        "PENDENTES.\rRealize a venda dos abastecimentos MANUALMENTE e tente novamente!"));
        return true;
    }
    MostreInformacao(QStringLiteral("ATENÇÃO\r\rOs abastecimentos pendentes serão vendidos automaticamente. Aguarde "
                                    "pacientemente o fim deste processo!"));
    if (emissaoPendentes() && emissaoPendentes()()) {
        // The next poll reloads the fuelings.
        TBDAut::instancia().LimpeUltimaAlteracao();
        return false;
    }
    MostreErro(QStringLiteral("ERRO ao registrar venda dos abastecimentos pendentes! Registro de manutenção NÃO será "
                              "permitido até que TODOS os abastecimentos pendentes sejam registrados!"));
    return true;
}

bool ManutencaoBomba::btnNovoClick() {
    if (VerifiqueAbastecimentosPendentes()) return false;
    descontinuidade = visualizando = false;
    turno = chave = 0;
    nomeFuncionario.clear();
    indiceFuncionario = codigoPemuFuncionario = 0;
    senha.clear();
    numeroLaudo.clear();
    empresa.clear();
    cnpj.clear();
    tecnico.clear();
    cpf.clear();
    bicos.clear();
    painel = Painel();
    data = ReturnDataAtual();
    hora = ReturnHoraAtual();
    modificado = false;
    campoFoco = QStringLiteral("edtHora");
    return true;
}

bool ManutencaoBomba::FuncionarioExit(const QString& texto) {
    nomeFuncionario.clear();
    indiceFuncionario = codigoPemuFuncionario = 0;
    const QString t = texto.trimmed();
    RegFuncionario f;
    bool achou = false;
    if (!t.isEmpty() && ReturnSoDigitos(t) == t && t.toLongLong() > 0) {
        const int32_t indice = ReturnIndexFuncionario_ByCodigo(t.toInt());
        achou = indice > 0 && ReturnFuncionario_ByIndex(f, indice);
    }
    if (!achou) {
        QStringList indices, codigosPemu, codigos, nomes;
        ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
        QStringList linhas, porNome;
        for (qsizetype i = 0; i < nomes.size(); ++i) {
            linhas << IntToStrZeros(3, TextoToInteiro(codigos[i])) + QStringLiteral(" - ") + nomes[i].trimmed();
            porNome << nomes[i].trimmed();
        }
        const int escolhido =
            nomes.isEmpty() ? -1 : EscolhaNaLista(QStringLiteral("Funcionários"), linhas, LinhaPreselecionada(porNome, t));
        achou = escolhido >= 0 && ReturnFuncionario_ByIndex(f, TextoToInteiro(indices[escolhido]));
    }
    if (!achou) return false;
    nomeFuncionario = f.leia<"NOME">().trimmed();
    indiceFuncionario = f.leia<"INDEXFIELD">();
    codigoPemuFuncionario = f.leia<"CODIGOPEMU">();
    modificado = true;
    return true;
}

bool ManutencaoBomba::BicoExit(const QString& texto) {
    // A new nozzle empties the panel; the justification and the measures stay.
    const QString justificativa = painel.bico.justificativa, medidas = painel.bico.medidas;
    painel = Painel();
    painel.bico.justificativa = justificativa;
    painel.bico.medidas = medidas;
    const QString t = texto.trimmed();
    if (t.isEmpty() || ReturnSoDigitos(t) != t || t.toLongLong() <= 0) return false;
    campoFoco = QStringLiteral("edtBico");
    RegBico r;
    if (!ReturnBico_ByCodigoVenda(t.toInt(), r)) {
        MostreErro(QStringLiteral("Erro ao retornar informações do bico ") + texto);
        return false;
    }
    for (const Bico& b : bicos)
        if (b.indice == r.leia<"INDEXFIELD">()) {
            MostreErro(QStringLiteral("O bico informado já consta da listagem"));
            return false;
        }
    Bico& b = painel.bico;
    b.numero = r.leia<"CodigoVenda">();
    b.indice = r.leia<"INDEXFIELD">();
    b.codigoPemu = r.leia<"CodigoPemu">();
    b.bomba = r.leia<"IDBomba">().trimmed().toInt();
    b.combustivel = r.leia<"CodProduto">();
    b.descricao = r.leia<"Identificacao">().trimmed();
    painel.anterior = encerranteManutencao(r.leia<"EncerranteAtual">());
    if (!bicos.empty()) {
        b.motivo = bicos.back().motivo;
        b.justificativa = bicos.back().justificativa;
        b.medidas = bicos.back().medidas;
    }
    if (!configVendas().QEVO_Ativa) {
        campoFoco = QStringLiteral("edtEncerrantePosterior");
        return true;
    }
    // With the automation the totalizer after is the pump's own, never typed.
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Lendo encerrante do bico ") + IntToStrZeros(3, b.numero) +
                               QStringLiteral(" DIRETAMENTE da bomba, aguarde..."));
    QString lido;
    const bool veio = leiaEncerranteBomba ? leiaEncerranteBomba(b.numero, lido) : Qevo_GetEncerrante(b.numero, true, lido);
    e.ProcessandoFechar();
    // What is not a reading is an error, never a totalizer of 0 stored for the nozzle.
    Valor leitura;
    if (!veio || !LeiaTextoEncerrante(lido, leitura)) {
        MostreErro(QStringLiteral("Erro ao ler encerrante atual do bico de abastecimento!\rCetifique-se que a bomba está "
                                  "em modo AUTOMAÇÃO e não está ABASTECENDO!"));
        return false;
    }
    PosteriorChange(encerranteManutencao(leitura));
    painel.posteriorLido = true;
    campoFoco = QStringLiteral("edtMotivo");
    return true;
}

void ManutencaoBomba::PosteriorChange(const QString& texto) {
    painel.posterior = texto;
    const auto quantia = [](const QString& t) { return TextoToValor3Dec(QString(t).remove('.')); };
    painel.diferenca = encerranteManutencao(quantia(texto) - quantia(painel.anterior));
}

bool ManutencaoBomba::ConfirmeBicoNovo(const QString& motivo, const QString& justificativa, const QString& medidas,
                                       const QStringList& removidos, const QStringList& aplicados) {
    const auto falhe = [this](const char* campo, const QString& texto) {
        campoFoco = QString::fromLatin1(campo);
        MostreErro(texto);
        return false;
    };
    if (painel.bico.codigoPemu == 0) return falhe("edtBico", QStringLiteral("Informe o número do bico em manutenção."));
    if (painel.posterior.trimmed().isEmpty())
        return falhe("edtEncerrantePosterior", QStringLiteral("Informe o encerrante após a manutenção da bomba."));
    if (motivo.trimmed().isEmpty()) return falhe("edtMotivo", QStringLiteral("Informe o motivo da manutenção da bomba."));
    if (removidos.isEmpty())
        return falhe("edtLacresRemovidos", QStringLiteral("Informe o número do lacre removido.\rSe não houve remoção de "
                                                          "lacre, informe o número do lacre atual."));
    if (aplicados.isEmpty())
        return falhe("edtLacresAplicados", QStringLiteral("Informe o número do lacre aplicado.\rSe não houve aplicação "
                                                          "de novo lacre, informe o número do lacre atual."));
    const auto quantia = [](const QString& t) { return TextoToValor3Dec(QString(t).remove('.')); };
    Bico b = painel.bico;
    b.anterior = quantia(painel.anterior);
    b.posterior = quantia(painel.posterior);
    b.diferenca = b.posterior - b.anterior;
    b.motivo = motivo.trimmed();
    b.justificativa = justificativa.trimmed();
    b.medidas = medidas.trimmed();
    b.removidos = removidos;
    b.aplicados = aplicados;
    bicos.push_back(b);
    modificado = true;
    painel = Painel();
    painel.bico.justificativa = b.justificativa;
    painel.bico.medidas = b.medidas;
    return true;
}

bool ManutencaoBomba::RemovaBico(int linha) {
    if (linha < 0 || linha >= int(bicos.size()) || bicos[size_t(linha)].indice <= 0) {
        MostreMensagem(QStringLiteral("Selecione um bico válido para ser excluído!"));
        return false;
    }
    if (MostreDialogoMensagem(TituloDaAplicacao(), QStringLiteral("Deseja realmente excluir o bico selecionado?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    bicos.erase(bicos.begin() + linha);
    return true;
}

bool ManutencaoBomba::AdicioneLacre(QStringList& lista, const QString& lacre) {
    const QString l = lacre.trimmed();
    if (l.isEmpty()) return true;
    for (const QString& x : lista)
        if (x.trimmed() == l) {
            MostreInformacao(QStringLiteral("O lacre ") + l + QStringLiteral(" já foi adicionado a listagem"));
            return false;
        }
    lista << l;
    return true;
}

bool ManutencaoBomba::ConfirmeBico(int linha, const QString& motivo, const QString& justificativa,
                                   const QString& medidas, const QStringList& removidos, const QStringList& aplicados) {
    const auto falhe = [this](const char* campo, const QString& texto) {
        campoFoco = QString::fromLatin1(campo);
        MostreErro(texto);
        return false;
    };
    if (linha < 0 || linha >= int(bicos.size()) || bicos[size_t(linha)].codigoPemu == 0)
        return falhe("edtBico", QStringLiteral("Informe o número do bico em manutenção."));
    if (motivo.trimmed().isEmpty()) return falhe("edtMotivo", QStringLiteral("Informe o motivo da manutenção da bomba."));
    if (justificativa.trimmed().isEmpty())
        return falhe("edtJustificativa", QStringLiteral("Justifique o que levou a ocorrência da manutenção da bomba."));
    if (medidas.trimmed().isEmpty())
        return falhe("edtMedidasAdotadas", QStringLiteral("Informe quais medidas foram tomadas para a correção do "
                                                          "problema de descontinuidade do encerrante."));
    modificado = true;
    Bico& b = bicos[size_t(linha)];
    b.motivo = motivo.trimmed();
    b.justificativa = justificativa.trimmed();
    b.medidas = medidas.trimmed();
    b.removidos = removidos;
    b.aplicados = aplicados;
    // The first reason given serves every nozzle still without one.
    for (Bico& outro : bicos)
        if (outro.motivo.isEmpty()) outro.motivo = b.motivo;
    return true;
}

bool ManutencaoBomba::ValideManutencao() {
    const auto falhe = [this](const char* campo, const QString& texto) {
        campoFoco = QString::fromLatin1(campo);
        MostreErro(texto);
        return false;
    };
    if (!DataValida(data)) return falhe("edtData", QStringLiteral("Data inválida."));
    if (!HoraValida(hora.left(5))) return falhe("edtHora", QStringLiteral("Hora inválida."));
    if (codigoPemuFuncionario == 0) return falhe("edtFuncionario", QStringLiteral("Informe o(a) funcionário(a) responsável."));
    if (senha.trimmed().isEmpty()) return falhe("edtSenha", QStringLiteral("Informe a senha."));
    if (!ConfiraSenhaFuncionario(indiceFuncionario, senha)) {
        campoFoco = QStringLiteral("edtSenha");
        MostreMensagem(QStringLiteral("Senha do funcionário inválida!"));
        return false;
    }
    // A discontinuity's register may lack the intervention's papers; one from the menu may not.
    const bool menu = !descontinuidade;
    if (menu && numeroLaudo.trimmed().isEmpty())
        return falhe("edtNumeroLaudo", QStringLiteral("Informe o número da intervenção."));
    if (menu && empresa.trimmed().isEmpty()) return falhe("edtEmpresa", QStringLiteral("Informe o nome da empresa interventora."));
    if (menu && empresa.trimmed().size() < 5)
        return falhe("edtEmpresa", QStringLiteral("O campo responsável deve ter no mínimo 5 caracteres."));
    if (empresa.contains(QLatin1String("PEMU"))) {
        empresa.clear();
        return falhe("edtEmpresa", QStringLiteral("Empresa interventora inválida."));
    }
    const QString digitosCnpj = ReturnSoDigitos(cnpj);
    if (menu && digitosCnpj.isEmpty()) return falhe("edtCNPJ", QStringLiteral("Informe o CNPJ da empresa interventora."));
    if (menu && !CPFCNPJValido(digitosCnpj)) return falhe("edtCNPJ", QStringLiteral("CNPJ inválido."));
    const int64_t numeroCnpj = digitosCnpj.toLongLong();
    for (const int64_t recusado : CnpjsRecusadosManutencao)
        if (numeroCnpj == recusado) {
            cnpj.clear();
            return falhe("edtCNPJ", QStringLiteral("CNPJ inválido."));
        }
    if (menu && tecnico.trimmed().isEmpty()) return falhe("edtTecnico", QStringLiteral("Informe o nome do responsável."));
    if (menu && tecnico.trimmed().size() < 3)
        return falhe("edtTecnico", QStringLiteral("O campo responsável deve ter no mínimo 3 caracteres."));
    if (tecnico.contains(QLatin1String("PEMU"))) {
        tecnico.clear();
        return falhe("edtTecnico", QStringLiteral("Empresa interventora inválida."));
    }
    const QString digitosCpf = ReturnSoDigitos(cpf);
    if (menu && digitosCpf.isEmpty()) return falhe("edtCPF", QStringLiteral("Informe o CPF do responsável."));
    if (menu && !CPFCNPJValido(digitosCpf)) return falhe("edtCPF", QStringLiteral("CPF inválido."));
    bool algum = false;
    for (const Bico& b : bicos) algum = algum || b.numero > 0;
    if (!algum) return falhe("bListaBicos", QStringLiteral("Insira algum bico para continuar."));
    for (const Bico& b : bicos)
        if (descontinuidade && b.motivo.trimmed().isEmpty())
            return falhe("bListaBicos", QStringLiteral("Informe o motivo da intervenção para o bico \"") +
                                            IntToStrZeros(3, b.numero) +
                                            QStringLiteral("\"! Para isso, posicione o cursor sobre o bico e tecle ENTER."));
    return true;
}

bool ManutencaoBomba::btnSalvarClick() {
    campoFoco.clear();
    if (!ValideManutencao()) return false;
    EmitaBipe();
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                     QStringLiteral("Após registrada, a manutenção não poderá ser excluída. Confirma?"),
                                     bdOk, mrOk, 8, 0, 0);
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Manutenção de bombas"),
                              QStringLiteral("Deseja realmente registrar a manutenção da bomba?"), mtConfirmation, 0,
                              mrYes, mbYes | mbNo) != mrYes)
        return false;
    RegCaixaTotal t;
    if (descontinuidade && !LeiaCaixaTotal(turno, t)) {
        MostreErro(QStringLiteral("Erro em disco ao ler informações do fechamento de caixa originário desta manutenção! "
                                  "Verifique as conexões de rede e tente novamente!"));
        return false;
    }
    if (descontinuidade && !t.leia<"DATA_FECHAMENTO">().trimmed().isEmpty()) {
        MostreErro(QStringLiteral("O caixa onde esta manutenção de bombas seria gravado foi FECHADO pela rede e não "
                                  "poderá mais ser utilizado! Selecione um novo caixa e refaça o registro da "
                                  "manutenção!"));
        return false;
    }
    if (!grave()) return false;
    modificado = false;
    AtualizeEncerrantesBicos();
    if (descontinuidade) BaixeAbastecimentosDescontinuidade();
    MostreInformacao(QStringLiteral("A manutenção foi salva com sucesso!"));
    if (descontinuidade) ImprimaRelatorioDescontinuidade(chave);
    return true;
}

bool ManutencaoBomba::grave() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!BD().FB_StartTransaction(*t)) {
        MostreErro(OrigemSalvar + QStringLiteral("Não foi possível iniciar a transação no banco de dados! Processo abortado!"));
        return false;
    }
    const auto desfaca = [&t](const QString& mensagem) {
        if (!mensagem.isEmpty()) MostreErro(OrigemSalvar + mensagem);
        if (!BD().FB_ROLLBACK(*t))
            MostreErro(OrigemSalvar + QStringLiteral("Não foi possível executar função de ROLLBACK no banco de dados! "
                                                     "Processo abortado!"));
        return false;
    };
    const int32_t nova = BD().FB_ProximoGenID(*q, QStringLiteral("MANUTBOMBA_MAIN_G1"));
    const int32_t cupom = ReturnNovoIndexFieldCupom(t.get());
    if (nova <= 0)
        return desfaca(QStringLiteral("Erro ao retornar novo índice do banco de dados de MANUTENÇÃO DE BOMBAS."));
    q->definaSQL(QStringLiteral(
        "insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
        "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, TECNICO_NOME, TECNICO_CPF, "
        "INTERVENTORA_NOME, INTERVENTORA_CNPJ) values (:INDEXFIELD, 'F', :COD_CAIXA, :ULTIMOCUPOM, :DATA, :HORA, "
        ":RESPONSAVEL_PEMU, :RESPONSAVEL, :NUMERO_LAUDO, :TECNICO_NOME, :TECNICO_CPF, :INTERVENTORA_NOME, "
        ":INTERVENTORA_CNPJ)"));
    q->parametro(QStringLiteral("INDEXFIELD"), nova);
    q->parametro(QStringLiteral("COD_CAIXA"), turno);
    q->parametro(QStringLiteral("ULTIMOCUPOM"), cupom - 1);
    q->parametro(QStringLiteral("DATA"), DataToDiaSerial(data));
    q->parametro(QStringLiteral("HORA"), HoraToSegundos(hora));
    q->parametro(QStringLiteral("RESPONSAVEL_PEMU"), codigoPemuFuncionario);
    q->parametro(QStringLiteral("RESPONSAVEL"), indiceFuncionario);
    q->parametro(QStringLiteral("NUMERO_LAUDO"), numeroLaudo.trimmed());
    q->parametro(QStringLiteral("TECNICO_NOME"), tecnico.trimmed());
    q->parametro(QStringLiteral("TECNICO_CPF"), Valor::deInteiro(ReturnSoDigitos(cpf).toLongLong()));
    q->parametro(QStringLiteral("INTERVENTORA_NOME"), empresa.trimmed());
    q->parametro(QStringLiteral("INTERVENTORA_CNPJ"), Valor::deInteiro(ReturnSoDigitos(cnpj).toLongLong()));
    if (!BD().FB_ExecSQL_SQL(*q))
        return desfaca(QStringLiteral("Erro SQL na inclusão de novo registro na tabela \"MANUTENCAOBOMBA_MAIN\""));
    for (const Bico& b : bicos) {
        if (b.numero <= 0) continue;
        q->definaSQL(QStringLiteral(
            "insert into MANUTENCAOBOMBA_BICOS (INDEXFIELD, DELETED, BICO_INDEXFIELD, BICO_CODIGOPEMU, BICO_NUMEROLMC, "
            "BICO_NUMEROBOMBA, BICO_CODIGOPEMUCOMBUSTIVEL, BICO_DESCRICAO, ENCERRANTE_ANTERIOR, ENCERRANTE_POSTERIOR, "
            "DIFERENCA, MOTIVO_INTERVENCAO, JUSTIFICATIVA_DESC, MEDIDAS_ADOTADAS_DESC) values (:INDEXFIELD, 'F', :INDICE, "
            ":CODIGOPEMU, :NUMERO, :BOMBA, :COMBUSTIVEL, :DESCRICAO, :ANTERIOR, :POSTERIOR, :DIFERENCA, :MOTIVO, "
            ":JUSTIFICATIVA, :MEDIDAS)"));
        q->parametro(QStringLiteral("INDEXFIELD"), nova);
        q->parametro(QStringLiteral("INDICE"), b.indice);
        q->parametro(QStringLiteral("CODIGOPEMU"), b.codigoPemu);
        q->parametro(QStringLiteral("NUMERO"), b.numero);
        q->parametro(QStringLiteral("BOMBA"), b.bomba);
        q->parametro(QStringLiteral("COMBUSTIVEL"), b.combustivel);
        q->parametro(QStringLiteral("DESCRICAO"), b.descricao);
        q->parametro(QStringLiteral("ANTERIOR"), b.anterior);
        q->parametro(QStringLiteral("POSTERIOR"), b.posterior);
        q->parametro(QStringLiteral("DIFERENCA"), b.diferenca);
        q->parametro(QStringLiteral("MOTIVO"), b.motivo.trimmed());
        q->parametro(QStringLiteral("JUSTIFICATIVA"), b.justificativa.trimmed());
        q->parametro(QStringLiteral("MEDIDAS"), b.medidas.trimmed());
        if (!BD().FB_ExecSQL_SQL(*q))
            return desfaca(QStringLiteral("Erro SQL na inclusão de novo registro na tabela \"MANUTENCAOBOMBA_BICOS\""));
        for (int tipo = 0; tipo < 2; ++tipo)
            for (const QString& lacre : tipo == 0 ? b.removidos : b.aplicados) {
                if (lacre.trimmed().isEmpty()) continue;
                q->definaSQL(QStringLiteral("insert into MANUTENCAOBOMBA_LACRES (INDEXFIELD, BICO_CODIGOPEMU, TIPO_LACRE, "
                                            "NUMERO_LACRE) values (:INDEXFIELD, :CODIGOPEMU, :TIPO, :NUMERO)"));
                q->parametro(QStringLiteral("INDEXFIELD"), nova);
                q->parametro(QStringLiteral("CODIGOPEMU"), b.codigoPemu);
                q->parametro(QStringLiteral("TIPO"), tipo);
                q->parametro(QStringLiteral("NUMERO"), lacre.trimmed());
                if (!BD().FB_ExecSQL_SQL(*q))
                    return desfaca(
                        QStringLiteral("Erro SQL na inclusão de novo registro na tabela \"MANUTENCAOBOMBA_LACRES\""));
            }
    }
    if (!BD().FB_COMMIT(*t))
        return desfaca(QStringLiteral("Não foi possível comitar a transação no banco de dados! Processo abortado!"));
    chave = nova;
    return true;
}

void ManutencaoBomba::AtualizeEncerrantesBicos() {
    turnoAcerto = 0;
    QString chaves;
    for (const Bico& b : bicos)
        if (b.indice > 0) chaves += '[' + QString::number(b.indice) + ']';
    if (configFechamento().PossuiRetaguarda) {
        const int32_t caixaAcerto = CaixaReservadoAcerto();
        if (caixaAcerto > 0) {
            // The back office learns of the new totalizers through a "system adjustment" shift.
            RegCaixaTotal acerto;
            const int32_t codigoAcerto = NovoCodigoCaixaTotal();
            acerto.grave<"INDEXFIELD">(codigoAcerto);
            acerto.grave<"DATA_ABERTURA">(data);
            acerto.grave<"DATA_FECHAMENTO">(data);
            acerto.grave<"HORA_ABERTURA">(ReturnHoraAtual().left(5));
            acerto.grave<"HORA_FECHAMENTO">(ReturnHoraAtual().left(5));
            acerto.grave<"CAIXA">(caixaAcerto);
            acerto.grave<"RESPONSAVEL">(indiceFuncionario);
            DefinaBicosDoTurno(acerto, chaves);
            if (!InsiraCaixaTotal(acerto)) {
                MostreMensagem(QStringLiteral("ATENÇÃO\rUm erro de gravação ocorreu ao criar o caixa \"acerto de sistema\" "
                                              "em disco! Verifique sua unidade fixa quanto ao espaço disponível!"));
                return;
            }
            turnoAcerto = codigoAcerto;
        } else {
            EmitaBipe();
            if (MostreDialogoMensagem(
                    TituloDaAplicacao(),
                    QStringLiteral("ATENÇÃO\rNenhum caixa para registro do \"acerto do sistema\" foi encontrado!\rO "
                                   "registro da atualização de encerrantes sem a criação do caixa \"acerto de sistema\" "
                                   "fará com que o controle do estabelecimento no Pemu Norvale não seja realizado "
                                   "corretamente.\rDeseja Realmente modificar manualmente os encerrantes?"),
                    mtError, 0, mrNo, mbYes | mbNo) != mrYes)
                return;
        }
    }
    for (const Bico& b : bicos) {
        if (b.indice <= 0) continue;
        if (!RedefinaEncerranteBico(b.indice, b.posterior))
            MostreMensagem(QStringLiteral("Erro em disco ao atualizar informações dos bicos de abastecimento!"));
    }
    // A discontinuity's maintenance goes with its own shift's export; one from the menu with the
    // adjustment shift's file.
    if (turnoAcerto > 0 && !descontinuidade) {
        const int32_t manutencao = chave;
        ExporteCaixaAcerto(turnoAcerto, [manutencao](QStringList& linhas) {
            return LinhasCaixaAcerto(manutencao, linhas);
        });
    }
}

bool ManutencaoBomba::LinhasCaixaAcerto(int32_t manutencao, QStringList& linhas) {
    const auto falhe = [manutencao] {
        MostreMensagem(QStringLiteral("Não foi possível exportar os dados da manutenção código BD ") +
                       QString::number(manutencao) + QStringLiteral("!"));
        return false;
    };
    ConsultaPtr q, b, l;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), manutencao);
    if (!q->abra()) return falhe();
    if (q->eof()) return true;
    const auto texto = [](Consulta& c, const char* coluna) { return c.campo(QString::fromLatin1(coluna)).texto(); };
    LinhaExportacao b1(QStringLiteral("B1"));
    for (const char* c : {"INDEXFIELD", "INDEXFIELD_ULTIMOCUPOMEMITIDO", "DATA_LANCAMENTO", "HORA_LANCAMENTO",
                          "RESPONSAVEL_PEMU", "RESPONSAVEL", "NUMERO_LAUDO", "TECNICO_NOME", "TECNICO_CPF",
                          "INTERVENTORA_NOME", "INTERVENTORA_CNPJ"})
        b1 << texto(*q, c);
    QStringList resultado{b1.assinada()};
    BD().FB_CriarQueryServerNaTransacao(b, *t);
    BD().FB_CriarQueryServerNaTransacao(l, *t);
    // Every seal of the maintenance, read once: each nozzle's line is followed by all of them.
    l->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_LACRES where INDEXFIELD = :INDEXFIELD"));
    l->parametro(QStringLiteral("INDEXFIELD"), manutencao);
    if (!l->abra()) return falhe();
    QStringList lacres;
    for (; !l->eof(); l->proximo()) {
        LinhaExportacao b3(QStringLiteral("B3"));
        b3 << texto(*l, "BICO_CODIGOPEMU") << texto(*l, "TIPO_LACRE") << texto(*l, "NUMERO_LACRE");
        lacres << b3.assinada();
    }
    b->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_BICOS where INDEXFIELD = :INDEXFIELD"));
    b->parametro(QStringLiteral("INDEXFIELD"), manutencao);
    if (!b->abra()) return falhe();
    for (; !b->eof(); b->proximo()) {
        LinhaExportacao b2(QStringLiteral("B2"));
        for (const char* c : {"BICO_INDEXFIELD", "BICO_CODIGOPEMU", "BICO_NUMEROLMC", "BICO_NUMEROBOMBA",
                              "BICO_CODIGOPEMUCOMBUSTIVEL", "BICO_DESCRICAO", "ENCERRANTE_ANTERIOR",
                              "ENCERRANTE_POSTERIOR", "DIFERENCA", "MOTIVO_INTERVENCAO"})
            b2 << texto(*b, c);
        resultado << b2.assinada() << lacres;
    }
    linhas += resultado;
    return true;
}

void ManutencaoBomba::BaixeAbastecimentosDescontinuidade() const {
    for (const Bico& b : bicos) {
        if (b.abastecimento <= 0) continue;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryAUT(q, t);
        q->definaSQL(QStringLiteral("update ABASTECIMENTOS set DELETED = 'T' where INDEXFIELD = :ID"));
        q->parametro(QStringLiteral("ID"), b.abastecimento);
        if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) break;
    }
    TBDAut::instancia().RegistrarAlteracao();
}

void ManutencaoBomba::Retorne() const {
    MostreInformacao(QStringLiteral("ATENÇÃO\r\rO registro de manutenção da bomba NÃO pode ser abortado! Por favor, "
                                    "preencha os campos solicitados e tecle \"F4\" quando pronto.\rIMPORTANTE: Em caso "
                                    "de dúvidas, não preencha nada! Peça auxílio ao gerente!"));
}

// --- The stored maintenances ------------------------------------------------------------------

bool ManutencaoBomba::MostreManutencao(int32_t k) {
    const QString codigo = QString::number(k);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), k);
    if (!q->abra()) {
        MostreErro(QStringLiteral("Erro ao retornar informações da manutenção código BD ") + codigo);
        return false;
    }
    if (q->eof()) {
        MostreErro(QStringLiteral("A manutenção código BD ") + codigo + QStringLiteral(" não foi encontrada."));
        return false;
    }
    chave = k;
    data = DiaSerialToData(q->campo(QStringLiteral("DATA_LANCAMENTO")).inteiro());
    hora = SegundosToHora(q->campo(QStringLiteral("HORA_LANCAMENTO")).inteiro());
    indiceFuncionario = q->campo(QStringLiteral("RESPONSAVEL")).inteiro();
    codigoPemuFuncionario = q->campo(QStringLiteral("RESPONSAVEL_PEMU")).inteiro();
    RegFuncionario f;
    nomeFuncionario = ReturnFuncionario_ByIndex(f, indiceFuncionario) ? f.leia<"NOME">().trimmed() : QString();
    numeroLaudo = q->campo(QStringLiteral("NUMERO_LAUDO")).texto().trimmed();
    empresa = q->campo(QStringLiteral("INTERVENTORA_NOME")).texto().trimmed();
    cnpj = IntToStrZeros(14, q->campo(QStringLiteral("INTERVENTORA_CNPJ")).inteiro64());
    tecnico = q->campo(QStringLiteral("TECNICO_NOME")).texto().trimmed();
    cpf = IntToStrZeros(11, q->campo(QStringLiteral("TECNICO_CPF")).inteiro64());
    senha.clear();
    q->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_BICOS where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), k);
    if (!q->abra()) {
        MostreErro(QStringLiteral("Erro ao retornar informações dos bicos relacionados na manutenção código BD ") + codigo);
        return false;
    }
    if (q->eof()) {
        MostreErro(QStringLiteral("Os bicos da manutenção código BD ") + codigo + QStringLiteral(" não foram encontrados."));
        return false;
    }
    bicos.clear();
    for (; !q->eof(); q->proximo()) {
        Bico b;
        b.numero = q->campo(QStringLiteral("BICO_NUMEROLMC")).inteiro();
        b.indice = q->campo(QStringLiteral("BICO_INDEXFIELD")).inteiro();
        b.anterior = q->campo(QStringLiteral("ENCERRANTE_ANTERIOR")).valor();
        b.posterior = q->campo(QStringLiteral("ENCERRANTE_POSTERIOR")).valor();
        b.diferenca = q->campo(QStringLiteral("DIFERENCA")).valor();
        b.motivo = q->campo(QStringLiteral("MOTIVO_INTERVENCAO")).texto().trimmed();
        bicos.push_back(b);
    }
    visualizando = true;
    modificado = false;
    return true;
}

namespace {

constexpr int LarguraRelatorioManutencao = 48;

QString linhaRelatorioManutencao(const QString& t) {
    return t.left(LarguraRelatorioManutencao).leftJustified(LarguraRelatorioManutencao);
}

}  // namespace

QStringList ManutencaoBomba::LinhasRelatorioDescontinuidade(int32_t manutencao) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select DATA_LANCAMENTO, HORA_LANCAMENTO from MANUTENCAOBOMBA_MAIN where INDEXFIELD = "
                                ":INDEXFIELD and DELETED = :DELETED"));
    q->parametro(QStringLiteral("INDEXFIELD"), manutencao);
    q->parametro(QStringLiteral("DELETED"), QStringLiteral("F"));
    if (!q->abra() || q->eof()) return {};
    const QString quando = DiaSerialToData(q->campo(QStringLiteral("DATA_LANCAMENTO")).inteiro()) + ' ' +
                           SegundosToHora(q->campo(QStringLiteral("HORA_LANCAMENTO")).inteiro()).left(5);
    q->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_BICOS where INDEXFIELD = :INDEXFIELD and DELETED = :DELETED "
                                "order by BICO_NUMEROLMC asc"));
    q->parametro(QStringLiteral("INDEXFIELD"), manutencao);
    q->parametro(QStringLiteral("DELETED"), QStringLiteral("F"));
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Lendo informações de descontinuidade de encerrantes, aguarde..."));
    QStringList blocos, encerrantes;
    if (q->abra())
        for (; !q->eof(); q->proximo()) {
            const QString numero = IntToStrZeros(2, q->campo(QStringLiteral("BICO_NUMEROLMC")).inteiro());
            blocos << linhaRelatorioManutencao(
                IntToStrZeros(3, q->campo(QStringLiteral("BICO_NUMEROBOMBA")).inteiro()).leftJustified(5) + ' ' +
                numero.leftJustified(4) + ' ' + quando);
            const std::pair<const char*, const char*> textos[] = {{"MOTIVO: ", "MOTIVO_INTERVENCAO"},
                                                                  {"JUSTIFICATIVA: ", "JUSTIFICATIVA_DESC"},
                                                                  {"MEDIDAS ADOTADAS: ", "MEDIDAS_ADOTADAS_DESC"}};
            for (const auto& [rotulo, coluna] : textos) {
                const QString texto = q->campo(QString::fromLatin1(coluna)).texto().trimmed();
                if (texto.isEmpty()) continue;
                const QString inteiro = QString(6, ' ') + QString::fromLatin1(rotulo) + texto;
                // Three lines at most: the rest does not fit the report.
                for (int i = 0; i < 3 && i * LarguraRelatorioManutencao < inteiro.size(); ++i) {
                    QString pedaco = inteiro.mid(i * LarguraRelatorioManutencao, LarguraRelatorioManutencao);
                    while (pedaco.endsWith(' ')) pedaco.chop(1);
                    blocos << linhaRelatorioManutencao(pedaco);
                }
            }
            blocos << linhaRelatorioManutencao({});
            encerrantes << linhaRelatorioManutencao(
                QStringLiteral("#DE:B") + numero + QStringLiteral(" EI") +
                EncerranteMascara(q->campo(QStringLiteral("ENCERRANTE_ANTERIOR")).valor()) +
                QStringLiteral(" EF") + EncerranteMascara(q->campo(QStringLiteral("ENCERRANTE_POSTERIOR")).valor()));
        }
    e.ProcessandoFechar();
    if (encerrantes.isEmpty()) return {};
    QStringList r{linhaRelatorioManutencao(QStringLiteral("DESCONTINUIDADE DE ENCERRANTES"))};
    r << linhaRelatorioManutencao(QStringLiteral("BOMBA BICO DATA       HORA")) << QString(LarguraRelatorioManutencao, '-')
      << blocos << linhaRelatorioManutencao({}) << encerrantes;
    return r;
}

void ManutencaoBomba::ImprimaRelatorioDescontinuidade(int32_t manutencao) {
    const QStringList linhas = LinhasRelatorioDescontinuidade(manutencao);
    if (linhas.isEmpty()) return;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Imprimindo relatório de descontinuidade de encerrantes, aguarde..."));
    e.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString mensagem;
    ImpFiscal_ImprimeRelatorioGerencialNomeado(uint16_t(e.PortaECF), QStringLiteral("DESC.ENCER."), linhas, 1, mensagem);
    e.MostrarStatus({});
    e.ProcessandoFechar();
}

// --- The list page -----------------------------------------------------------------------------

std::vector<ListaManutencoes::Linha> ListaManutencoes::leia(int32_t chave, bool acima, int quantas) {
    std::vector<Linha> r;
    if (quantas <= 0) return r;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select first %1 * from MANUTENCAOBOMBA_MAIN where INDEXFIELD %2 :INDEXFIELD and "
                                "DELETED = 'F' order by INDEXFIELD %3")
                     .arg(quantas)
                     .arg(acima ? QStringLiteral(">") : QStringLiteral("<"), acima ? QStringLiteral("asc") : QStringLiteral("desc")));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q->abra()) return r;
    for (; !q->eof(); q->proximo())
        r.push_back({q->campo(QStringLiteral("INDEXFIELD")).inteiro(),
                     DiaSerialToData(q->campo(QStringLiteral("DATA_LANCAMENTO")).inteiro()),
                     SegundosToHora(q->campo(QStringLiteral("HORA_LANCAMENTO")).inteiro()),
                     q->campo(QStringLiteral("NUMERO_LAUDO")).texto().trimmed(),
                     q->campo(QStringLiteral("INTERVENTORA_NOME")).texto().trimmed()});
    return r;
}

void ListaManutencoes::mostre(std::vector<Linha> novas, int linha) {
    std::sort(novas.begin(), novas.end(), [](const Linha& a, const Linha& b) { return a.chave < b.chave; });
    linhas = std::move(novas);
    linhaAtual = linhas.empty() ? -1 : qBound(0, linha, int(linhas.size()) - 1);
}

int32_t ListaManutencoes::chaveAtual() const {
    return linhaAtual >= 0 && linhaAtual < int(linhas.size()) ? linhas[size_t(linhaAtual)].chave : 0;
}

void ListaManutencoes::UltimaPagina() { mostre(leia(99999999, false, LinhasPagina), LinhasPagina - 1); }

void ListaManutencoes::PrimeiraPagina() { mostre(leia(0, true, LinhasPagina), linhaAtual); }

void ListaManutencoes::ProximaPagina() {
    if (chaveAtual() <= 0 || linhaAtual != int(linhas.size()) - 1) return;
    std::vector<Linha> novas = leia(linhas.back().chave, true, LinhasPagina);
    if (novas.empty()) return;
    // A short last page is topped up with the rows just before it, so a whole page shows.
    for (Linha& l : leia(novas.front().chave, false, LinhasPagina - int(novas.size()))) novas.push_back(l);
    mostre(std::move(novas), linhaAtual);
}

void ListaManutencoes::PaginaAnterior() {
    if (chaveAtual() <= 0 || linhaAtual != 0) return;
    std::vector<Linha> novas = leia(linhas.front().chave, false, LinhasPagina);
    if (novas.empty()) return;
    int32_t maior = 0;
    for (const Linha& l : novas) maior = std::max(maior, l.chave);
    for (Linha& l : leia(maior, true, LinhasPagina - int(novas.size()))) novas.push_back(l);
    mostre(std::move(novas), linhaAtual);
}

void ListaManutencoes::ProximaLinha() {
    if (chaveAtual() <= 0) return;
    if (linhaAtual < int(linhas.size()) - 1) {
        ++linhaAtual;
        return;
    }
    std::vector<Linha> nova = leia(linhas.back().chave, true, 1);
    if (nova.empty()) return;
    if (int(linhas.size()) >= LinhasPagina) linhas.erase(linhas.begin());
    linhas.push_back(nova.front());
    linhaAtual = int(linhas.size()) - 1;
}

void ListaManutencoes::LinhaAnterior() {
    if (chaveAtual() <= 0) return;
    if (linhaAtual > 0) {
        --linhaAtual;
        return;
    }
    std::vector<Linha> nova = leia(linhas.front().chave, false, 1);
    if (nova.empty()) return;
    if (int(linhas.size()) >= LinhasPagina) linhas.pop_back();
    linhas.insert(linhas.begin(), nova.front());
    linhaAtual = 0;
}
