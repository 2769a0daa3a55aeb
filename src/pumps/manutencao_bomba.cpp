#include "pumps/manutencao_bomba.h"

#include "cash/caixas.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/grava_cupom.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/descontinuidade_encerrante.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/nozzles/tanques.h"

namespace {

const QString OrigemSalvar = QStringLiteral("(frmManutencaoBomba_Main.btnSalvarClick) ");

// Registration numbers that never stand as the intervening company.
constexpr int64_t CnpjsRecusadosManutencao[] = {11111111111111LL, 22222222222222LL, 99999999999999LL};

QString encerranteManutencao(Valor v) { return ValorToTextoMilhar(3, v); }

}  // namespace

void ManutencaoBomba::PrepareDescontinuidade(const DescontinuidadeEncerrante& d, int32_t t) {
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
    if (empresa.contains(QLatin1String("PEMU"))) {
        empresa.clear();
        return falhe("edtEmpresa", QStringLiteral("Empresa interventora inválida."));
    }
    const int64_t numeroCnpj = ReturnSoDigitos(cnpj).toLongLong();
    for (const int64_t recusado : CnpjsRecusadosManutencao)
        if (numeroCnpj == recusado) {
            cnpj.clear();
            return falhe("edtCNPJ", QStringLiteral("CNPJ inválido."));
        }
    if (tecnico.contains(QLatin1String("PEMU"))) {
        tecnico.clear();
        return falhe("edtTecnico", QStringLiteral("Empresa interventora inválida."));
    }
    bool algum = false;
    for (const Bico& b : bicos) algum = algum || b.numero > 0;
    if (!algum) return falhe("bListaBicos", QStringLiteral("Insira algum bico para continuar."));
    for (const Bico& b : bicos)
        if (b.motivo.trimmed().isEmpty())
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
    if (!LeiaCaixaTotal(turno, t)) {
        MostreErro(QStringLiteral("Erro em disco ao ler informações do fechamento de caixa originário desta manutenção! "
                                  "Verifique as conexões de rede e tente novamente!"));
        return false;
    }
    if (!t.leia<"DATA_FECHAMENTO">().trimmed().isEmpty()) {
        MostreErro(QStringLiteral("O caixa onde esta manutenção de bombas seria gravado foi FECHADO pela rede e não "
                                  "poderá mais ser utilizado! Selecione um novo caixa e refaça o registro da "
                                  "manutenção!"));
        return false;
    }
    if (!grave()) return false;
    modificado = false;
    AtualizeEncerrantesBicos();
    BaixeAbastecimentosDescontinuidade();
    MostreInformacao(QStringLiteral("A manutenção foi salva com sucesso!"));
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

void ManutencaoBomba::AtualizeEncerrantesBicos() const {
    QString chaves;
    for (const Bico& b : bicos)
        if (b.indice > 0) chaves += '[' + QString::number(b.indice) + ']';
    if (configFechamento().PossuiRetaguarda) {
        const int32_t caixaAcerto = CaixaReservadoAcerto();
        if (caixaAcerto > 0) {
            // The back office learns of the new totalizers through a "system adjustment" shift.
            RegCaixaTotal acerto;
            acerto.grave<"INDEXFIELD">(NovoCodigoCaixaTotal());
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
